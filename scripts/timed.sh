# Sourced by the scripts: `timed NAME COMMAND...` runs one step and prints its
# name and how long it took at its end, also when it fails.
timed() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  if ((status == 0)); then
    echo "== $name: done in $((SECONDS - start)) s"
  else
    echo "== $name: FAILED (exit $status) after $((SECONDS - start)) s"
  fi
  return "$status"
}
