import QtQuick
import QtTest
import vorlane.test

// Documents load nothing over http or https: not an image, and not the image a peer's text
// would bring into a rich-text label.
TestHost {
    id: host

    Component {
        id: imageComponent
        Image {}
    }

    TestCase {
        name: "RemoteLoads"

        function test_imagesAreRefused_data() {
            return [{
                    "tag": "http",
                    "url": "http://127.0.0.1:9/picture.png"
                }, {
                    "tag": "https",
                    "url": "https://127.0.0.1:9/picture.png"
                }]
        }

        function test_imagesAreRefused(data) {
            ignoreWarning(/Remote loads are refused/)
            const image = createTemporaryObject(imageComponent, host, {"source": data.url})
            tryCompare(image, "status", Image.Error)
        }

        function test_localImagesLoad() {
            const image = createTemporaryObject(imageComponent, host, {
                                                    "source": "data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>"
                                                })
            tryCompare(image, "status", Image.Ready)
        }
    }
}
