.pragma library

// Files for the attachment tests, made by python3 in a new folder under TMPDIR: sparse files of
// exact sizes, small PNG pictures of one colour each, and (with ffmpeg) short videos. Each entry
// of the wanted list is [name, size] for a file of that many bytes, [name, "png", "#rrggbb"] for
// a picture, [name, "video", options] for a clip (options: seconds (2), audio (true), webm
// (VP9/Opus instead of H.264/AAC)), or [name, "corrupt"] for bytes that are no video; the
// answer is their file URLs in order.
const script = `
import json, os, struct, subprocess, sys, tempfile, zlib
wanted = json.loads(sys.stdin.read())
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
for entry in wanted:
    path = os.path.join(folder, entry[0])
    if len(entry) > 1 and entry[1] == "png":
        png(path, entry[2])
    elif len(entry) > 1 and entry[1] == "video":
        options = entry[2] if len(entry) > 2 else {}
        seconds = options.get("seconds", 2)
        command = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                   "testsrc=duration=%d:size=160x120:rate=10" % seconds]
        if options.get("audio", True):
            command += ["-f", "lavfi", "-i", "sine=frequency=440:duration=%d" % seconds]
        if options.get("webm", False):
            command += ["-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8",
                        "-c:a", "libopus"]
        else:
            command += ["-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "ultrafast",
                        "-c:a", "aac"]
        subprocess.run(command + ["-shortest", path], check=True)
    elif len(entry) > 1 and entry[1] == "corrupt":
        with open(path, "wb") as f:
            f.write(bytes([0, 0, 0, 24]) + b"ftypmp42" + os.urandom(4096))
    else:
        with open(path, "wb") as f:
            f.truncate(entry[1])
    urls.append("file://" + path)
print(json.dumps(urls))
`

// The length of a video in milliseconds as ffprobe reads it.
function probeDuration(rig, url) {
    const code = "import subprocess, sys; print(round(1000 * float(subprocess.run(['ffprobe', '-v', 'error',"
            + " '-show_entries', 'format=duration', '-of', 'csv=p=0', sys.stdin.read()[7:]],"
            + " capture_output=True, check=True, text=True).stdout)))"
    return Number(rig.runPython(code, url))
}

function make(rig, wanted) {
    const answer = rig.runPython(script, JSON.stringify(wanted))
    if (answer.startsWith("<"))
        throw new Error(answer)
    return JSON.parse(answer)
}

// count documents of one byte each, named in order.
function documents(rig, count) {
    const wanted = []
    for (let i = 0; i < count; ++i)
        wanted.push(["doc" + (100 + i) + ".txt", 1])
    return make(rig, wanted)
}
