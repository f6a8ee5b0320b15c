# Sourced by ledgerly's end-to-end tests, on either front end. The test defines fail MESSAGE
# and copy_listing FILE (Ctrl+A, Ctrl+C in the window; the clipboard's bytes into FILE), since
# how the clipboard is read differs: xclip on X, the probe under Wine.

# wait_for_listing EXPECTED [WHEN]: copies until the clipboard holds exactly the bytes of file
# EXPECTED (the program may still be listing); after 40 tries fails, showing both.
wait_for_listing() {
  for _ in $(seq 40); do
    copy_listing "$work/clip"
    cmp -s "$work/clip" "$1" && return 0
    sleep 0.25
  done
  echo "expected:" >&2; od -c "$1" | head -20 >&2
  echo "clipboard:" >&2; od -c "$work/clip" | head -20 >&2
  fail "the clipboard does not hold the expected listing${2:+ ($2)}"
}
