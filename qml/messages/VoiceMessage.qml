import dwel.vorlane

// Stands in for the voice note item until it is built: the not-supported notice.
UnsupportedMessage {}
