# QR codes drawn for the linking screens.
# One document per line; the path is relative to this folder.
vorlane_qml_files(qr
    QRGenerator.qml
)
