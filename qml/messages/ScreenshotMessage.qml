import dwel.vorlane

// Stands in for the screenshot notice item until it is built: the not-supported notice.
UnsupportedMessage {}
