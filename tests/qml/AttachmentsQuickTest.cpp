/*
 * Declares the "attachments" Quick test, run offscreen on the fakes.
 */
#include "rig/QuickTestRunner.h"

VORLANE_QUICK_TEST(AttachmentsQuickTest, "attachments", Offscreen, Fakes)
