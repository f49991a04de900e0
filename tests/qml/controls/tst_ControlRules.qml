import QtQuick
import QtTest
import dwel.vorlane

// The geometry and state rules the styled controls take from their script library.
TestCase {
    name: "ControlRules"

    // A control's sizes as the indicator rule reads them: 200 wide, paddings 16 and 10.
    function control(text, mirrored) {
        return {
            "text": text,
            "mirrored": mirrored,
            "width": 200,
            "leftPadding": 16,
            "rightPadding": 10,
            "availableWidth": 174
        }
    }

    function test_indicatorX_data() {
        return [{
                "tag": "leading, left to right",
                "text": "On",
                "mirrored": false,
                "leading": true,
                "x": 16
            }, {
                "tag": "leading, mirrored",
                "text": "On",
                "mirrored": true,
                "leading": true,
                "x": 158
            }, {
                "tag": "trailing, left to right",
                "text": "On",
                "mirrored": false,
                "leading": false,
                "x": 158
            }, {
                "tag": "trailing, mirrored",
                "text": "On",
                "mirrored": true,
                "leading": false,
                "x": 16
            }, {
                "tag": "no text: centred between the paddings",
                "text": "",
                "mirrored": false,
                "leading": false,
                "x": 87
            }, {
                "tag": "no text, mirrored: centred all the same",
                "text": "",
                "mirrored": true,
                "leading": true,
                "x": 87
            }]
    }
    function test_indicatorX(data) {
        compare(ControlRules.indicatorX(control(data.text, data.mirrored), 32, data.leading), data.x)
    }

    function test_knobX_data() {
        // track 32, knob 18
        return [{
                "tag": "off touches the start",
                "position": 0,
                "inset": 0,
                "x": 0
            }, {
                "tag": "on touches the end",
                "position": 1,
                "inset": 0,
                "x": 14
            }, {
                "tag": "half way follows the position",
                "position": 0.5,
                "inset": 0,
                "x": 7
            }, {
                "tag": "near the start is held at the start",
                "position": 0.1,
                "inset": 0,
                "x": 0
            }, {
                "tag": "inset off",
                "position": 0,
                "inset": 1,
                "x": 1
            }, {
                "tag": "inset on",
                "position": 1,
                "inset": 1,
                "x": 13
            }, {
                "tag": "inset half way",
                "position": 0.5,
                "inset": 1,
                "x": 6
            }]
    }
    function test_knobX(data) {
        compare(ControlRules.knobX(data.position, 32, 18, data.inset), data.x)
    }

    function test_isBlank_data() {
        return [{
                "tag": "empty",
                "text": "",
                "blank": true
            }, {
                "tag": "three spaces",
                "text": "   ",
                "blank": true
            }, {
                "tag": "a letter between spaces",
                "text": " a ",
                "blank": false
            }, {
                "tag": "a no-break space is text",
                "text": "\u00a0",
                "blank": false
            }, {
                "tag": "a tab is text",
                "text": "\t",
                "blank": false
            }, {
                "tag": "an ideographic space is text",
                "text": "\u3000",
                "blank": false
            }]
    }
    function test_isBlank(data) {
        compare(ControlRules.isBlank(data.text), data.blank)
    }

    function test_ring_data() {
        return [{
                "tag": "unchanged, running: half ring, turning",
                "seen": false,
                "progress": 0,
                "active": true,
                "degree": 180,
                "spins": true
            }, {
                "tag": "unchanged, paused: nothing, still",
                "seen": false,
                "progress": 0,
                "active": false,
                "degree": 0,
                "spins": false
            }, {
                "tag": "a quarter, running",
                "seen": true,
                "progress": 0.25,
                "active": true,
                "degree": 90,
                "spins": false
            }, {
                "tag": "a quarter, paused: the progress alone counts",
                "seen": true,
                "progress": 0.25,
                "active": false,
                "degree": 90,
                "spins": false
            }, {
                "tag": "back at 0, running: no arc, turning",
                "seen": true,
                "progress": 0,
                "active": true,
                "degree": 0,
                "spins": true
            }, {
                "tag": "back at 0, paused",
                "seen": true,
                "progress": 0,
                "active": false,
                "degree": 0,
                "spins": false
            }, {
                "tag": "done",
                "seen": true,
                "progress": 1,
                "active": true,
                "degree": 360,
                "spins": false
            }]
    }
    function test_ring(data) {
        compare(ControlRules.ringDegree(data.seen, data.progress, data.active), data.degree)
        compare(ControlRules.ringSpins(data.progress, data.active), data.spins)
    }

    function test_indeterminateSpan_data() {
        return [{
                "tag": "start: nothing shown yet",
                "phase": 0,
                "span": [0, 0]
            }, {
                "tag": "entering at the leading edge",
                "phase": 0.1,
                "span": [0, 0.13]
            }, {
                "tag": "whole inside the track",
                "phase": 0.5,
                "span": [0.35, 0.65]
            }, {
                "tag": "leaving at the trailing edge",
                "phase": 0.9,
                "span": [0.87, 1]
            }, {
                "tag": "end: gone",
                "phase": 1,
                "span": [1, 1]
            }]
    }
    function test_indeterminateSpan(data) {
        const span = ControlRules.indeterminateSpan(data.phase, 0.3)
        fuzzyCompare(span[0], data.span[0], 1e-9)
        fuzzyCompare(span[1], data.span[1], 1e-9)
    }
}
