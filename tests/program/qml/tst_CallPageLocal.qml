import QtQuick
import QtTest
import dwel.vorlane

// The call window's "local" object: the page binds it again on every new call object, but only
// its first channelReady() starts the local media (a second start would take the devices twice).
TestCase {
    name: "CallPageLocal"

    Component {
        id: localComponent
        CallPageLocal {}
    }
    SignalSpy {
        id: streamSpy
        signalName: "initializeLocalStream"
    }
    SignalSpy {
        id: detailsSpy
        signalName: "localStreamWanted"
    }

    function test_firstChannelReadyIsAnsweredOnce_data() {
        return [{
                "tag": "one-to-one with camera",
                "video": true,
                "conference": false
            }, {
                "tag": "group call without camera",
                "video": false,
                "conference": true
            }]
    }

    function test_firstChannelReadyIsAnsweredOnce(data) {
        const local = createTemporaryObject(localComponent, null, {
                                                "enableVideo": data.video,
                                                "myName": "Ann Lee",
                                                "isConference": data.conference
                                            })
        streamSpy.target = local
        detailsSpy.target = local
        streamSpy.clear()
        detailsSpy.clear()
        local.channelReady()
        local.channelReady()
        compare(streamSpy.count, 1)
        compare(streamSpy.signalArguments[0][0], data.video)
        compare(streamSpy.signalArguments[0][1], "Ann Lee")
        compare(streamSpy.signalArguments[0][2], data.conference)
        compare(detailsSpy.count, 1)
    }
}
