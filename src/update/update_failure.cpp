/*
 * Words an UpdateFailure for the log and for the owner, with both texts taken from one table row
 * found by cause. FailureLogLine adds the detail at the end of its text, while FailureMessage sets
 * it in where the owner's text has a '%'.
 */
#include "update/update_failure.h"

namespace {

struct CauseText {
  FailureCause cause;
  // The failure's detail, where it has one, follows the log line and stands for '%' in the owner's line.
  const char16_t* logLine;
  const char16_t* ownerLine;
};

// A new FailureCause needs a row here, or it is reported with the texts of the first row. Log
// lines that take a detail end in a blank, because the detail is joined on directly.
constexpr CauseText kCauseTexts[] = {
    {FailureCause::kBurnerErrorWord, u"UpdateFall: OnTimer-TIMER_TYPE_DONGLE-Error(3-99)",
     u"The burner reported an error."},
    {FailureCause::kBurnerExitCode, u"UpdateFall: RunBurnerWorker - burnPy exit code ",
     u"The burner stopped with an error (exit code %)."},
    {FailureCause::kBurnerEndedAbnormally, u"UpdateFall: RunBurnerWorker - burnPy ended abnormally",
     u"The burner stopped before it finished."},
    {FailureCause::kBurnerEndUnread, u"UpdateFall: RunBurnerWorker - the burner's end could not be read",
     u"The updater could not tell whether the burner finished. Try the update again."},
    {FailureCause::kBurnerNotStarted, u"UpdateFall: RunBurnerWorker - burnPy could not be started",
     u"The burner could not be started. Put burnPy beside the updater."},
    {FailureCause::kBurnerStillRunning, u"UpdateFall: StartBurner - an earlier burnPy still runs",
     u"An earlier update is still writing to the device. Wait for it to end, then try again."},
    {FailureCause::kFirmwareFileGone, u"UpdateFall: firmware file missing: ", u"The firmware file is no longer there."},
    {FailureCause::kDongleRemoved, u"UpdateFall: OnCheckPVID - DevDongle",
     u"The dongle was unplugged during the update."},
    {FailureCause::kHeadsetRemoved, u"UpdateFall: OnCheckPVID - DevHeadset",
     u"The headset was switched off or went out of reach during the update."},
    {FailureCause::kDongleTimeLimit, u"UpdateFall: OnTimer-TIMER_UPDATE > 60*3*1000ms",
     u"The update took longer than 3 minutes."},
    {FailureCause::kHeadsetTimeLimit, u"UpdateFall: OnTimer-TIMER_UPDATE > 60*15*1000ms - DevHeadset",
     u"The update took longer than 15 minutes."},
    {FailureCause::kNoDevice, u"UpdateFall: m_icurUpdateType == NODEVICE",
     u"No device was connected when the update started."},
};

// Only the first '%' is replaced, and the inserted detail is not searched again. A pattern without
// one comes back unchanged and the detail is dropped: a missing firmware file's path thus reaches
// the log line but not the owner's sentence.
WString Fill(const char16_t* pattern, const WString& detail) {
  WString text(pattern);
  const size_t at = text.find(u'%');
  if (at != WString::npos) text.replace(at, 1, detail);
  return text;
}

const CauseText& TextOf(FailureCause cause) {
  for (const CauseText& text : kCauseTexts)
    if (text.cause == cause) return text;
  // Reached only for a cause that has no row, so that the callers still get a text.
  return kCauseTexts[0];
}

}  // namespace

// A cause without a detail carries an empty one, which leaves its line as it stands in the table.
WString FailureLogLine(const UpdateFailure& failure) { return TextOf(failure.cause).logLine + failure.detail; }

WString FailureMessage(const UpdateFailure& failure, const WString& logPath) {
  // Exit code 2 gives three lines: "Update Fail", "The burner stopped with an error (exit code
  // 2)." and "Details: " with the log's path.
  return u"Update Fail\n" + Fill(TextOf(failure.cause).ownerLine, failure.detail) + u"\nDetails: " + logPath;
}
