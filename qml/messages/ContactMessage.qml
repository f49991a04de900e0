import dwel.vorlane

// Stands in for the contact card item until it is built: the not-supported notice.
UnsupportedMessage {}
