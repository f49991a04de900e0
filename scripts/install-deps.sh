#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent: runs
# apt-get only when a package is missing, and refreshes the lists once.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config clang-format clang-tidy lld
    # Qt
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
    # proxy selector
    libpoco-dev libjsoncpp-dev libspdlog-dev libfmt-dev libssl-dev
    # records: protoc plugin and the reference implementation used as oracle
    protobuf-compiler libprotobuf-dev libprotoc-dev python3-protobuf
    # persistence
    libsqlitecpp-dev libsqlite3-dev sqlite3
    # crypto: the PIN form's PBKDF2, oracles and fuzzing
    nettle-dev python3-cryptography python3-asn1crypto clang libclang-rt-14-dev
    # message parsing: the top-level-domain table is built from these lists; the link pattern
    # runs on RE2's linear-time automaton
    publicsuffix libnet-domain-tld-perl libre2-dev
    # benchmarks
    libbenchmark-dev
    # list models: day headings tested in time zones far from UTC
    tzdata
    # tests: local stand-in servers; the stacks of a test's program that does not end
    python3 python3-aiohttp openssl nginx-light gdb
    # event channel: Qt WebSockets, and nchan in front of the stand-in server
    qt6-websockets-dev libnginx-mod-nchan
    # application shell: Qt Quick and its modules; Xvfb and screenshots for checks by hand
    qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtqml-workerscript qml6-module-qtquick-templates qml6-module-qttest xvfb imagemagick
    # the interface's test rig: the QML modules the documents import, the private QML headers
    # of the type-list check, Xvfb with a window manager and Mesa's software renderer for
    # screenshots, and the rig's font
    qml6-module-qt5compat-graphicaleffects qml6-module-qtquick-shapes qml6-module-qt-labs-qmlmodels
    qml6-module-qtqml-models
    # the documents' own shaders, baked at build time (qsb through qt_add_shaders)
    qt6-shadertools-dev
    qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtmultimedia
    qt6-declarative-private-dev xauth openbox libgl1-mesa-dri fonts-dejavu-core
    # menu windows: the X11 test for a compositing manager; real pointer input in the tests;
    # the tests' screenshot writer
    libxcb1-dev xdotool libpng-dev
    # application shell platform services: D-Bus test peers, NTP peer, update archives
    python3-dbusmock dbus dbus-daemon chrony unzip zip libzip-dev
    # device linking: snapshot archives with WinZip AES for the tests
    p7zip-full
    # emoji: the table's Unicode and CLDR sources, and the font it is checked against
    unicode-data unicode-cldr-core fonts-noto-color-emoji
    # media processing: FFmpeg libraries (H.264 through libx264); the CLI makes test fixtures
    # and checks the outputs
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
    # playing stored attachments: Qt Multimedia on GStreamer
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    gstreamer1.0-plugins-bad gstreamer1.0-libav
    # calls: the web channel contract test, the media gateway, the reference peers (WebRTC
    # on aiortc) and the network namespace of the media case
    qt6-webchannel-dev janus python3-websockets python3-aiortc iproute2
    # calls: relayed media through Debian's TURN server, direct paths blocked by nftables
    coturn nftables
    # the call page: the web engine's scheme handler for avatars; headless Chromium with fake
    # media devices for the page's tests
    qt6-webengine-dev chromium
    # the call window: the web engine view and the web channel in QML
    qml6-module-qtwebengine qml6-module-qtwebchannel
    # the interface: Inter, Arabic and emoji glyphs by fallback, the translation tools
    fonts-inter fonts-noto-core fonts-noto-color-emoji qt6-l10n-tools qt6-tools-dev
    # the interface's animations and QR codes; zbarimg reads the codes back in the tests
    librlottie-dev libqrcodegencpp-dev zbar-tools
    # the interface's pictures: librsvg's rsvg-convert draws them beside the program's drawing
    librsvg2-bin
)

# One query for them all: dpkg reads its database once per query.
declare -A installed=()
while read -r name want ok state; do
    [ "$want $ok $state" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
