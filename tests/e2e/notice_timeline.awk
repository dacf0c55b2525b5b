# Reads a notice timeline (bench/notice_timeline.c, with the measure's own
# "<time> 0 attach" and "<time> 0 detach" marks) and prints, per attach, where
# its time went, in ms, then the medians:
#   waits   the first device event to the start of the poll whose result shows:
#           each event's settling wait and the check after it, one after another
#   checks  how many presence probes those checks made on the UI thread
#   queries that poll's probes, its HID enumeration and opens, up to its request
#   reply   the request to the device's reply (the reply's fixed wait)
#   shown   the reply to the end of the frame that shows it
#   total   the first device event to that frame
function median(values, n,    i, j, t) {
  for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
  return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
}
function finish(    start, row, i) {
  if (!attached || firstEvent == 0 || finalPost == 0 || frame == 0) return
  start = firstStep[finalThread]
  row = ++rows
  waits[row] = (start - firstEvent) / 1000; checks[row] = 0
  for (i = 1; i <= uiProbes; i++) if (uiProbe[i] < start) checks[row]++
  queries[row] = (send[finalThread] - start) / 1000; reply[row] = (got[finalThread] - send[finalThread]) / 1000
  shown[row] = (frame - got[finalThread]) / 1000; total[row] = (frame - firstEvent) / 1000
  printf "attach %d: waits %.1f (%d probes), queries %.1f, reply %.1f, shown %.1f, total %.1f\n", row, waits[row], checks[row], queries[row], reply[row], shown[row], total[row]
}
$3 == "attach" { finish(); attached = 1; firstEvent = finalPost = frame = uiProbes = 0; uiThread = ""; split("", firstStep); split("", send); split("", got); split("", uiProbe); next }
$3 == "detach" { finish(); attached = 0; next }
!attached { next }
$3 == "uevent" { if (firstEvent == 0) { firstEvent = $1; uiThread = $2 } next }
$3 == "presence" && $2 == uiThread { uiProbe[++uiProbes] = $1 }
!($2 in firstStep) && $2 != uiThread { firstStep[$2] = $1 }
$3 == "hid-send" { send[$2] = $1 }
$3 == "hid-got" { got[$2] = $1 }
$3 == "post" && ($2 in got) { finalPost = $1; finalThread = $2; frame = 0 }
$3 == "frame" && finalPost != 0 && frame == 0 { frame = $1 }
END {
  finish()
  if (rows == 0) { print "no attach reached the screen"; exit 1 }
  printf "medians of %d attaches: waits %.1f ms (%d probes), queries %.1f ms, reply %.1f ms, shown %.1f ms, total %.1f ms\n",
    rows, median(waits, rows), median(checks, rows), median(queries, rows), median(reply, rows), median(shown, rows), median(total, rows)
}
