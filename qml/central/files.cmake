# The dashboard of the home tab and its cards.
# One document per line; the path is relative to this folder.
vorlane_qml_files(central
    CentralCard.qml
    CentralPage.qml
    ClippingRadius.qml
)
