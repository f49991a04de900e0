import dwel.vorlane

// Stands in for the group call item until it is built: the not-supported notice.
UnsupportedMessage {}
