import QtQuick
import QtTest
import vorlane.test

// Rig.contrast gives the WCAG 2 ratios published for these pairs; Rig.over blends a translucent
// colour onto the one under it.
TestCase {
    name: "Contrast"

    function test_ratio_data() {
        return [{
                "tag": "black on white",
                "first": "#000000",
                "second": "#ffffff",
                "ratio": 21
            }, {
                "tag": "a colour with itself",
                "first": "#4870ff",
                "second": "#4870ff",
                "ratio": 1
            }, {
                "tag": "the lightest grey for small text on white",
                "first": "#ffffff",
                "second": "#767676",
                "ratio": 4.54
            }, {
                "tag": "a grey just short of it",
                "first": "#777777",
                "second": "#ffffff",
                "ratio": 4.48
            }, {
                "tag": "pure red on white",
                "first": "#ff0000",
                "second": "#ffffff",
                "ratio": 4.0
            }]
    }

    function test_ratio(data) {
        fuzzyCompare(Rig.contrast(data.first, data.second), data.ratio, 0.01)
    }

    function test_over() {
        compare(Rig.over("#80000000", "#ffffff").toString(), Qt.rgba(127 / 255, 127 / 255, 127 / 255, 1).toString())
        compare(Rig.over("#ff102030", "#ffffff").toString(), "#102030")
        compare(Rig.over("#00102030", "#405060").toString(), "#405060")
    }
}
