/*
 * Declares the "attachmentsscreens" Quick test, run under Xvfb on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(AttachmentsScreensQuickTest, "attachmentsscreens", Xvfb, Fakes)
