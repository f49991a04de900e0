import dwel.vorlane

// Stands in for the document item until it is built: the not-supported notice.
UnsupportedMessage {}
