#!/usr/bin/env bash
# The programs as a household gets them.
#
#   InstallTest.sh install <build dir> <source dir> <cmake> <cpack>
# installs the build into a prefix, moves the prefix and makes it read-only,
# as /usr is to a user; checks what is there and that nothing of the tests
# is; asks the desktop's validators about the menu entries and the software
# centre's description; starts the installed ledger program from another
# folder on an empty data root under a private X server, goes through the
# new-ledger wizard (which copies its templates) to the cash book and opens
# its help with F1.
#
#   InstallTest.sh package <build dir> <source dir> <cmake> <cpack>
# builds the Debian package and reads what it holds.
set -euo pipefail
mode=$1 build=$2 source=$3 cmake=$4 cpack=$5

scratch=${LEDGRIX_TEST_TMP:-${TMPDIR:-/tmp}}
mkdir -p "$scratch"
work=$(mktemp -d "$scratch/install-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Waits for an event (a window, a file) at most this long; on a loaded
# machine the first start of a Qt program takes a few seconds.
wait_limit=120

# What either way installs, below the prefix.
installed=(
    bin/ledgrix bin/auxbox lib/ledgrix/liblgx_printers.so
    share/ledgrix/DirName.ini share/ledgrix/MenuPos.ini
    share/ledgrix/kakdef/Himoku1.dat share/ledgrix/kakdef/Himoku9.dat
    share/ledgrix/kakdef/pack1.dat share/ledgrix/kakdef/pack2.dat share/ledgrix/kakdef/tani.dat
    share/ledgrix/skin/maintab0.png
    share/ledgrix/help/index.html share/ledgrix/help/suitou.html
    share/metainfo/io.github.ledgrix.Ledgrix.metainfo.xml
    share/man/man1/ledgrix.1.gz share/man/man1/auxbox.1.gz
)
for id in io.github.ledgrix.Ledgrix io.github.ledgrix.Auxbox; do
    installed+=(share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg
        share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png)
done

if [[ $mode == package ]]; then
    "$cpack" --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log" >&2
        fail "cpack"
        exit 1
    }
    deb=$(ls "$work"/deb/ledgrix_*.deb)
    dpkg-deb -c "$deb" >"$work/contents"
    for file in "${installed[@]}"; do
        grep -q " \./usr/$file\$" "$work/contents" || fail "the package lacks /usr/$file"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for package in libqt6widgets6 libqt6printsupport6 libarchive13 fonts-ipafont qt6-qpa-plugins; do
        [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
    done
    dpkg-deb -x "$deb" "$work/unpacked"
    for program in ledgrix auxbox; do
        if grep -q -F -e "$source" -e "$build" "$work/unpacked/usr/bin/$program"; then
            fail "the packaged $program holds a path of the source or build tree"
        fi
    done
    ((failures == 0)) || exit 1
    echo "package built"
    exit 0
fi

# ---- Installed, moved, read-only -------------------------------------------
"$cmake" --install "$build" --prefix "$work/first" >/dev/null
cp -a "$work/first" "$work/moved"
rm -rf "$work/first"
prefix=$work/moved
chmod -R a-w "$prefix"

for file in "${installed[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "not installed: $file"
done
for size in 48 256; do
    for png in "$prefix"/share/icons/hicolor/${size}x$size/apps/*.png; do
        file -b "$png" | grep -q "PNG image data, $size x $size," ||
            fail "$png is not a $size pixel PNG: $(file -b "$png")"
    done
done

# Nothing of the tests in the programs: the windows' test driver, the
# recording stand-ins, the test framework, and the seams only tests set (the
# hooks' resets, the program and help folders' overrides, the change and
# sync hooks).
test_only='forms::TestDriver|forms::FormsTest|sys::Recording|prn::RecordingOutput|testsupport::|testing::'
test_only+='|::Reset[A-Za-z]*Hooks\(|shell::ResetNotify\(|categories::ResetLinks\('
test_only+='|sys::set(ProgramFolder|HelpFolder|ChangeHook|SyncHook)\(|::setDeferredSyncHook\('
for program in ledgrix auxbox; do
    leaked=$(nm -C --defined-only "$prefix/bin/$program" | grep -E "$test_only" | head -5 || true)
    [[ -z "$leaked" ]] || fail "$program holds test code: $leaked"
done

# ---- Options ----------------------------------------------------------------
# program, argument, exit code, the stream the options go to
while read -r program argument code stream; do
    status=0
    "$prefix/bin/$program" $argument >"$work/out" 2>"$work/err" </dev/null || status=$?
    [[ $status == "$code" ]] || fail "$program $argument exits $status, not $code"
    quiet=err
    [[ $stream == err ]] && quiet=out
    grep -q -- '--help' "$work/$stream" || fail "$program $argument shows no options on std$stream"
    grep -q 'LEDGRIX_ROOT' "$work/$stream" || fail "$program $argument names no environment"
    [[ ! -s "$work/$quiet" ]] || fail "$program $argument also writes to std$quiet"
done <<'EOF'
ledgrix --help 0 out
ledgrix --backup=now 2 err
ledgrix --bogus 2 err
auxbox --help 0 out
auxbox --first-time 2 err
EOF
grep -q -- '--backup' <("$prefix/bin/ledgrix" --help) || fail "ledgrix --help lacks --backup"
grep -q -- '--convert' <("$prefix/bin/ledgrix" --help) || fail "ledgrix --help lacks --convert"
grep -q -- '--first' <("$prefix/bin/auxbox" --help) || fail "auxbox --help lacks --first"

# ---- Desktop files ---------------------------------------------------------
desktop_key() { sed -n "s/^$2=//p" "$1" | head -1; }
for entry in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
    exec_program=$(desktop_key "$entry" Exec)
    [[ -x "$prefix/bin/${exec_program%% *}" ]] || fail "$entry runs $exec_program, not installed"
    icon=$(desktop_key "$entry" Icon)
    for size in 48x48 256x256; do
        [[ -f "$prefix/share/icons/hicolor/$size/apps/$icon.png" ]] || fail "$entry: no $size $icon"
    done
    [[ $(desktop_key "$entry" Categories) == "Office;Finance;" ]] || fail "$entry: categories"
    [[ $(desktop_key "$entry" StartupWMClass) == "${exec_program%% *}" ]] ||
        fail "$entry: StartupWMClass is not the program's class"
    for key in 'Name' 'Name\[en\]' 'Comment' 'Comment\[en\]'; do
        grep -q "^$key=" "$entry" || fail "$entry: no $key"
    done
done
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.ledgrix.Ledgrix.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate"
}

# ---- The installed program on a desktop ------------------------------------
mkdir -p "$work/root" "$work/elsewhere" "$work/run"
chmod 700 "$work/run"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
read -r display <"$work/display"
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/run
unset WAYLAND_DISPLAY LEDGRIX_PRINT_DIR

# The windows a search finds. A window that goes while the search walks the
# window tree (a tooltip, a page of the wizard) ends xdotool with an X error,
# so a search that found nothing is made again until the limit.
search() {
    local found="" deadline=$((SECONDS + wait_limit))
    while ((SECONDS < deadline)); do
        found=$(timeout $((deadline - SECONDS)) xdotool search "$@" 2>/dev/null) || true
        [[ -n "$found" ]] && break
        sleep 0.1
    done
    echo "$found"
}
# A window of the program by its title, once it is on screen.
window() {
    local id
    id=$(search --sync --onlyvisible --name "$1" | head -1)
    [[ -n "$id" ]] || {
        fail "no window \"$1\" (log: $(tail -3 "$work/ledgrix.log" 2>/dev/null))"
        exit 1
    }
    echo "$id"
}
# A click at a point of a window's client area, in pixels (twips / 15).
click() { timeout "$wait_limit" xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
# Keyboard input to a window, once it has the focus.
focus() { timeout "$wait_limit" xdotool windowfocus --sync "$1"; }

(cd "$work/elsewhere" && LEDGRIX_ROOT=$work/root exec "$prefix/bin/ledgrix") \
    >"$work/ledgrix.log" 2>&1 &
pids+=($!)

start=$(window '^家計簿新規作成ウィザード開始$')
wm_class=$(desktop_key "$prefix/share/applications/io.github.ledgrix.Ledgrix.desktop" StartupWMClass)
search --class "^$wm_class\$" | grep -qx "$start" ||
    fail "the window's class is not the menu entry's StartupWMClass $wm_class"
click "$start" 210 350  # 次へ >
settings=$(window '^初期設定$')
focus "$settings"
xdotool type wagaya     # into the ledger's name, which has the focus
click "$settings" 302 350  # 完了
main=$(window '^家計簿（出納帳）$')
# The category template the wizard copied out of the program folder.
himoku=$(find "$work/root" -iname himoku.dat | head -1)
[[ -n "$himoku" ]] || fail "the new ledger got no categories from the templates"
focus "$main"
xdotool key F1
window '^ヘルプ - 出納帳（現金）$' >/dev/null

((failures == 0)) || exit 1
echo "installed, moved and run"
