# The header that heads every page of the left column.
# One document per line; the path is relative to this folder.
vorlane_qml_files(sidebar
    SidebarHeader.qml
)
