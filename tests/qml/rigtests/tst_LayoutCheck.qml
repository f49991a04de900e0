import QtQuick
import QtQuick.Templates as T
import QtTest
import vorlane.test

// LayoutCheck finds what a person would see as broken: an item off the window, a label cut
// short, named controls on top of one another, a key item out of place or cut by what clips it,
// text drawn over text, a badge under what it marks.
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
                    objectName: "clipped"
                    width: 50
                    height: 50
                }
            }
        }
    }

    // A row of two lines whose second line can be moved up into the first, over a cover that can
    // be put between them; and a tab button whose count badge, declared as a child, is drawn
    // before the button's content item (made later), so under its icon unless raised.
    Component {
        id: drawnComponent

        Item {
            property alias name: name
            property alias preview: preview
            property alias cover: cover
            property alias badge: badge
            property alias tab: tab
            anchors.fill: parent

            Item {
                x: 10
                y: 20
                width: 300
                height: 56

                Text {
                    id: name

                    objectName: "name"
                    width: parent.width
                    height: 20
                    font.pixelSize: 14
                    text: "Ann"
                }
                Rectangle {
                    id: cover

                    width: parent.width
                    height: 40
                    visible: false
                    color: "#203040"
                }
                Text {
                    id: preview

                    objectName: "preview"
                    y: 22
                    width: parent.width
                    height: 20
                    font.pixelSize: 14
                    text: "See you at eight"
                }
            }
            // A text input scrolls a long text within its box: the label beside it is clear.
            TextInput {
                x: 240
                y: 100
                width: 100
                text: "https://vorlane.invalid/redirect?to=a-link-much-longer-than-the-field-is-wide"
            }
            Text {
                x: 350
                y: 100
                text: "Beside"
            }
            // Text drawn over a picture is no fault.
            Rectangle {
                x: 10
                y: 100
                width: 200
                height: 40
                color: "#806040"

                Text {
                    anchors.centerIn: parent
                    text: "On a picture"
                }
            }
            T.Button {
                id: tab

                x: 400
                y: 20
                width: 42
                height: 42
                background: Item {}
                contentItem: Item {
                    Rectangle {
                        objectName: "tabIcon"
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        color: "#4870ff"
                    }
                }

                Rectangle {
                    id: badge

                    objectName: "countBadge"
                    anchors.right: parent.right
                    width: 24
                    height: 16
                    radius: 8
                    color: "#ff6161"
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
                    "tag": "whole inside its clipping parent",
                    "change": layout => {},
                    "expectations": {
                        "whole": ["clipped"]
                    },
                    "faults": []
                }, {
                    "tag": "cut by its clipping parent",
                    "change": layout => {
                        layout.clipped.y = 10
                    },
                    "expectations": {
                        "whole": ["clipped"]
                    },
                    "faults": ["clipped is cut by a clipping ancestor: 50x40 of 50x50 in sight"]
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

        function test_drawnOver_data() {
            return [{
                    "tag": "lines apart, the badge raised",
                    "change": drawn => {
                        drawn.badge.z = 1
                    },
                    "faults": []
                }, {
                    "tag": "a line over the line above",
                    "change": drawn => {
                        drawn.badge.z = 1
                        drawn.preview.y = 12
                    },
                    "faults": ["preview is drawn over Item/name by 25.8281x5: \"See you at eight\" over \"Ann\""]
                }, {
                    "tag": "a taller text than its box",
                    "change": drawn => {
                        drawn.badge.z = 1
                        drawn.name.font.pixelSize = 24
                    },
                    "faults": ["preview is drawn over Item/name"]
                }, {
                    "tag": "an opaque cover between them",
                    "change": drawn => {
                        drawn.badge.z = 1
                        drawn.preview.y = 12
                        drawn.cover.visible = true
                    },
                    "faults": []
                }, {
                    "tag": "a cover that lets the text through",
                    "change": drawn => {
                        drawn.badge.z = 1
                        drawn.preview.y = 12
                        drawn.cover.visible = true
                        drawn.cover.opacity = 0.5
                    },
                    "faults": ["preview is drawn over Item/name"]
                }, {
                    "tag": "the line above faded out",
                    "change": drawn => {
                        drawn.badge.z = 1
                        drawn.preview.y = 12
                        drawn.name.opacity = 0
                    },
                    "faults": []
                }, {
                    "tag": "a badge under the icon it marks",
                    "change": drawn => {},
                    "faults": ["Button/countBadge is drawn under Item/tabIcon"]
                }, {
                    "tag": "a badge clear of the icon",
                    "change": drawn => {
                        drawn.badge.anchors.right = undefined
                        drawn.badge.x = 60
                    },
                    "faults": []
                }]
        }

        function test_drawnOver(data) {
            const drawn = createTemporaryObject(drawnComponent, host)
            data.change(drawn)
            waitForRendering(drawn)
            const faults = LayoutCheck.check(host.Window.window, {})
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
