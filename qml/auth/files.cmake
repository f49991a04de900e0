# The sign-in pages.
# One document per line; the path is relative to this folder.
vorlane_qml_files(auth
    AuthPage.qml
    AuthProgressPage.qml
    LinkPage.qml
)
