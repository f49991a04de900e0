import QtQuick
import QtTest
import dwel.vorlane

// The module's script library: placeholders of translated texts filled in one pass and the
// string forms of URLs.
TestCase {
    name: "Utils"

    function test_fill_data() {
        return [{
                "tag": "%@ in order",
                "template": "%@ invited %@",
                "args": ["Ann", "Bob"],
                "text": "Ann invited Bob"
            }, {
                "tag": "numbered, repeated and out of order",
                "template": "%2, %1 and %2",
                "args": ["a", "b"],
                "text": "b, a and b"
            }, {
                "tag": "one value without an array",
                "template": "Block %@?",
                "args": "Ann",
                "text": "Block Ann?"
            }, {
                "tag": "replacement patterns in a value stay as typed",
                "template": "Hello %@!",
                "args": ["$& $' $` $$ $1"],
                "text": "Hello $& $' $` $$ $1!"
            }, {
                "tag": "placeholders in a value are not filled again",
                "template": "%1 and %2",
                "args": ["%2 %@", "x"],
                "text": "%2 %@ and x"
            }, {
                "tag": "a placeholder without a value stays",
                "template": "%@ %@ %3",
                "args": ["only"],
                "text": "only %@ %3"
            }, {
                "tag": "two digits",
                "template": "%10 %1",
                "args": ["1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"],
                "text": "ten 1"
            }, {
                "tag": "a number beyond the values is text",
                "template": "%12 items",
                "args": ["one"],
                "text": "%12 items"
            }, {
                "tag": "percent signs that are no placeholder",
                "template": "100% %0 %x %",
                "args": ["v"],
                "text": "100% %0 %x %"
            }, {
                "tag": "numbers and other values as text",
                "template": "%@ of %@",
                "args": [3, 7],
                "text": "3 of 7"
            }, {
                "tag": "Arabic text around a value",
                "template": "مرحبا %@",
                "args": ["Ann"],
                "text": "مرحبا Ann"
            }]
    }

    function test_fill(data) {
        compare(Utils.fill(data.template, data.args), data.text)
    }

    function test_urlsToStringPaths() {
        const urls = [Qt.url("file:///tmp/a%20b.txt"), Qt.url("https://example.org/x?y=1"),
                      "file:///tmp/c"]
        // Qt's string form: a space decoded, a "#" in a name kept encoded; QUrl reads both back.
        compare(Utils.urlsToStringPaths(urls.concat([Qt.url("file:///tmp/d%23e")])),
                ["file:///tmp/a b.txt", "https://example.org/x?y=1", "file:///tmp/c",
                 "file:///tmp/d%23e"])
        compare(Utils.urlsToStringPaths([]), [])
        compare(Utils.urlsToStringPaths(undefined), [])
    }

    function test_formatDuration_data() {
        return [
            {"tag": "nothing", "seconds": 0, "text": "00:00"},
            {"tag": "seconds", "seconds": 5, "text": "00:05"},
            {"tag": "minutes", "seconds": 65, "text": "01:05"},
            {"tag": "one hour", "seconds": 3600, "text": "1:00:00"},
            {"tag": "hours", "seconds": 3725, "text": "1:02:05"},
            {"tag": "unknown", "seconds": -3, "text": "00:00"}
        ]
    }

    function test_formatDuration(data) {
        compare(Utils.formatDuration(data.seconds), data.text)
    }
}
