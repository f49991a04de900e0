import QtQuick
import QtTest
import vorlane.test

// The fake messenger's account database: records written by field name are read back by SQL
// and by the persistors the documents use; a bad field names itself.
TestHost {
    TestCase {
        name: "Records"

        function init() {
            Rig.reset()
        }

        function test_storeAndReadBack() {
            verify(Records.store("contacts", [{
                                                  "contactId": 1,
                                                  "pkHash": "a2V5LW9uZQ==",
                                                  "name": "Ann"
                                              }, {
                                                  "contactId": 2,
                                                  "pkHash": "a2V5LXR3bw==",
                                                  "name": "Lee"
                                              }]), Records.error)
            const rows = Records.query("SELECT pkHash FROM contacts ORDER BY contactId")
            compare(rows.length, 2, Records.error)
            compare(rows[0].pkHash, "a2V5LW9uZQ==")
            verify(Records.clear("contacts"), Records.error)
            compare(Records.query("SELECT COUNT(*) AS n FROM contacts")[0].n, 0)
        }

        function test_errors_data() {
            return [{
                    "tag": "unknown table",
                    "table": "nothing",
                    "fields": {},
                    "error": "no table nothing"
                }, {
                    "tag": "unknown field",
                    "table": "contacts",
                    "fields": {
                        "shoeSize": 3
                    },
                    "error": "contacts has no field shoeSize"
                }]
        }

        function test_errors(data) {
            verify(!Records.store(data.table, data.fields))
            verify(Records.error.indexOf(data.error) === 0, Records.error)
        }
    }
}
