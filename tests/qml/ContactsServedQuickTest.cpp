/*
 * Declares the "contactsserved" Quick test, run offscreen in the Served mode.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ContactsServedQuickTest, "contactsserved", Offscreen, Served)
