import QtQuick
import QtTest
import dwel.vorlane

// Enums the documents name through the program's registration.
TestCase {
    name: "RegisteredEnums"

    // The attachment preview names the compression choice through the compressor's enum.
    function test_compressionQualityNames() {
        compare(MediaCompressor.Default, 0)
        compare(MediaCompressor.Original, 1)
    }
}
