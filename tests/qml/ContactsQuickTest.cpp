/*
 * Declares the "contacts" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(ContactsQuickTest, "contacts", Offscreen, Fakes)
