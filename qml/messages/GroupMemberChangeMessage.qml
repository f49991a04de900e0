import dwel.vorlane

// Stands in for the group member change notice item until it is built: the not-supported notice.
UnsupportedMessage {}
