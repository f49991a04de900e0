import dwel.vorlane

// Stands in for the call record item until it is built: the not-supported notice.
UnsupportedMessage {}
