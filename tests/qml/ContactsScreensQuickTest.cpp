/*
 * Declares the "contactsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ContactsScreensQuickTest, "contactsscreens", Xvfb, Fakes)
