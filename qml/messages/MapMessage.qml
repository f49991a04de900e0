import dwel.vorlane

// Stands in for the location item until it is built: the not-supported notice.
UnsupportedMessage {}
