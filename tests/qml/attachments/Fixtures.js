.pragma library

// Files for the attachment tests, made by python3 in a new folder under TMPDIR: sparse files of
// exact sizes, small PNG pictures of one colour each, and (with ffmpeg) short videos. Each entry
// of the spec is [name, size] for a file of that many bytes, [name, "png", "#rrggbb"] for a
// picture, or [name, "video"] for a 2 s H.264 clip; the answer is their file URLs in order.
const script = `
import json, os, struct, subprocess, sys, tempfile, zlib
spec = json.loads(sys.stdin.read())
folder = tempfile.mkdtemp(prefix="attach-")
def png(path, colour, w=64, h=48):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    raw = b"".join(b"\\x00" + bytes((r, g, b)) * w for _ in range(h))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\\x89PNG\\r\\n\\x1a\\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
urls = []
for entry in spec:
    path = os.path.join(folder, entry[0])
    if len(entry) > 1 and entry[1] == "png":
        png(path, entry[2])
    elif len(entry) > 1 and entry[1] == "video":
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc=duration=2:size=160x120:rate=10", "-pix_fmt", "yuv420p",
                        "-c:v", "libx264", path], check=True)
    else:
        with open(path, "wb") as f:
            f.truncate(entry[1])
    urls.append("file://" + path)
print(json.dumps(urls))
`

function make(rig, spec) {
    const answer = rig.runPython(script, JSON.stringify(spec))
    if (answer.startsWith("<"))
        throw new Error(answer)
    return JSON.parse(answer)
}

// count documents of one byte each, named in order.
function documents(rig, count) {
    const spec = []
    for (let i = 0; i < count; ++i)
        spec.push(["doc" + (100 + i) + ".txt", 1])
    return make(rig, spec)
}
