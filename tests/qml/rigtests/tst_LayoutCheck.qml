import QtQuick
import QtTest
import vorlane.test

// LayoutCheck finds what a person would see as broken: an item off the window, a label cut
// short, named controls on top of one another, a key item out of place.
TestHost {
    id: host

    Component {
        id: layoutComponent

        Item {
            property alias label: label
            property alias leftBox: leftBox
            property alias rightBox: rightBox
            property alias clipped: clipped
            anchors.fill: parent

            Rectangle {
                id: leftBox
                objectName: "left"
                x: 10
                y: 20
                width: 100
                height: 40
            }
            Rectangle {
                id: rightBox
                objectName: "right"
                x: 120
                y: 20
                width: 100
                height: 40
            }
            Text {
                id: label
                objectName: "label"
                x: 10
                y: 80
                width: 400
                elide: Text.ElideRight
                text: "A name"
            }
            // What its clipping parent hides may lie anywhere.
            Item {
                x: 10
                y: 120
                width: 50
                height: 50
                clip: true
                Rectangle {
                    id: clipped
                    width: 50
                    height: 50
                }
            }
        }
    }

    TestCase {
        name: "LayoutCheck"
        when: windowShown

        function test_faults_data() {
            return [{
                    "tag": "a laid-out window",
                    "change": layout => {},
                    "expectations": {
                        "apart": ["left", "right"],
                        "geometry": {
                            "left": {
                                "x": 10,
                                "y": 20,
                                "width": 100,
                                "height": 40
                            }
                        }
                    },
                    "faults": []
                }, {
                    "tag": "reaching outside the window",
                    "change": layout => {
                        layout.rightBox.x = host.width - 50
                    },
                    "expectations": {},
                    "faults": ["right reaches outside"]
                }, {
                    "tag": "above the window",
                    "change": layout => {
                        layout.leftBox.y = -5
                    },
                    "expectations": {},
                    "faults": ["left reaches outside"]
                }, {
                    "tag": "outside but clipped",
                    "change": layout => {
                        layout.clipped.x = host.width * 2
                    },
                    "expectations": {},
                    "faults": []
                }, {
                    "tag": "an elided label cut short",
                    "change": layout => {
                        layout.label.width = 30
                    },
                    "expectations": {},
                    "faults": ["label is cut short: \"A name\""]
                }, {
                    "tag": "a label allowed to elide",
                    "change": layout => {
                        layout.label.width = 30
                    },
                    "expectations": {
                        "allowTruncated": ["label"]
                    },
                    "faults": []
                }, {
                    "tag": "named siblings overlapping",
                    "change": layout => {
                        layout.rightBox.x = 60
                    },
                    "expectations": {
                        "apart": ["left", "right"]
                    },
                    "faults": ["left and right overlap by 50x40"]
                }, {
                    "tag": "a key item out of place",
                    "change": layout => {
                        layout.leftBox.width = 102
                    },
                    "expectations": {
                        "geometry": {
                            "left": {
                                "width": 100
                            }
                        }
                    },
                    "faults": ["left has width 102, expected 100"]
                }, {
                    "tag": "within the tolerance",
                    "change": layout => {
                        layout.leftBox.x = 10.8
                    },
                    "expectations": {
                        "geometry": {
                            "left": {
                                "x": 10
                            }
                        }
                    },
                    "faults": []
                }, {
                    "tag": "a name no item has",
                    "change": layout => {
                        layout.rightBox.visible = false
                    },
                    "expectations": {
                        "apart": ["left", "right"]
                    },
                    "faults": ["no visible item named right"]
                }]
        }

        function test_faults(data) {
            const layout = createTemporaryObject(layoutComponent, host)
            data.change(layout)
            const faults = LayoutCheck.check(host.Window.window, data.expectations)
            compare(faults.length, data.faults.length, faults.join("\n"))
            for (let i = 0; i < faults.length; ++i)
                verify(faults[i].indexOf(data.faults[i]) >= 0, faults[i])
        }

        // An item of the window is checked with what lies below it only.
        function test_itemTarget() {
            const layout = createTemporaryObject(layoutComponent, host)
            layout.rightBox.x = host.width - 50
            compare(LayoutCheck.check(layout.leftBox, {}), [])
            compare(LayoutCheck.check(layout, {}).length, 1)
        }
    }
}
