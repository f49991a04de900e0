import dwel.vorlane

// Stands in for the accepted friend request notice item until it is built: the not-supported notice.
UnsupportedMessage {}
