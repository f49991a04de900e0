import QtQuick
import QtQuick.Controls as QQC
import QtQuick.Controls.impl as Impl
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Window
import Qt5Compat.GraphicalEffects as GE

// Never made: the program has the engine's loader thread read it while the application starts,
// so that the Qt modules of the main window's first screen are read and their plugins opened
// by the time the window is loaded.
QtObject {
    property QQC.ApplicationWindow applicationWindow
    property Impl.ColorImage colorImage
    property RowLayout rowLayout
    property T.Control control
    property Window window
    property GE.OpacityMask opacityMask
}
