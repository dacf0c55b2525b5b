/*
 * Checks how a headset's firmware version is asked for over HID and read out of the reply. One
 * table feeds raw reports straight to ParseVersionReply. The other tests run CHIDCom against a
 * fake HID bus and a fake clock, so that requests, open handles and waiting time can be counted
 * without hardware. Device and Headset build the fake collections, whose answer function plays the
 * device's side of the exchange, and With adds a fault to one of them.
 */
#include "device/hid_com.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/clock.h"
#include "platform/fake/hid.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A report of `size` bytes that begins with `head` and is zero after it.
Bytes Report(Bytes head, size_t size = kVersionReportSize) {
  // Resizing also cuts a head longer than `size`. Asking for 65 gives a buffer one byte longer
  // than the report, which lets a case put a comma at index 64, just out of the parser's range.
  head.resize(size, 0);
  return head;
}

// `report` with byte `index` set to `value`.
Bytes At(Bytes report, size_t index, uint8_t value) {
  // at() throws on an index outside the report, so a wrong index in a case fails the test instead
  // of writing past the buffer.
  report.at(index) = value;
  return report;
}

TEST(ParseVersionReply, ScansFromTheStartByteToTheComma) {
  // The longest text that fits: the start byte at 0 and the comma at 63 leave 62 characters
  // between them.
  const Bytes longest = At(At(Bytes(64, 'a'), 0, 0x02), 63, 0x2C);
  // This holds a 0x02 at index 8 but no comma, so a buffer that no reply has overwritten gives
  // v0.0.0.0.
  const Bytes request{0xFF, 0x0A, 0x00, 0xFD, 0x04, 0x07, 0x00, 0x05, 0x02, 0x05};
  const struct {
    const char* name;
    Bytes report;
    WString expected;
  } cases[] = {
      {"plain version", Report({0xFF, 0x02, '1', '.', '2', '.', '3', 0x2C}), u"v1.2.3"},
      {"comma before the start", Report({0xFF, 0x2C, 0x02, '1', 0x2C}), u"v"},
      {"start without a comma", Report({0xFF, 0x02, '1', '.', '2'}), u"v0.0.0.0"},
      {"zero bytes add nothing", Report({0xFF, 0x02, '1', 0x00, '.', '0', 0x2C}), u"v1.0"},
      {"bytes before the start are skipped", Report({0xFF, '9', '.', 0x01, 0x02, '4', 0x2C}), u"v4"},
      {"a later start byte is kept, as a question mark", Report({0x02, '1', 0x02, '2', 0x2C}), u"v1?2"},
      {"high bytes are Latin-1", Report({0xFF, 0x02, '1', 0xA0, 0xE9, 0xFF, 0x2C}), u"v1\u00A0\u00E9\u00FF"},
      {"control characters show as question marks",
       Report({0x02, '1', '\n', '\r', 0x1B, '[', '2', 'J', 0x7F, 0x80, 0x9F, 0x09, 0x2C}), u"v1???[2J????"},
      {"empty version", Report({0x02, 0x2C}), u"v"},
      {"all zero", Report({}), u"v0.0.0.0"},
      {"request left in the buffer", Report(request), u"v0.0.0.0"},
      {"comma in the last byte", longest, u"v" + WString(62, u'a')},
      {"start in the last byte", At(Report({0xFF, 'x'}), 63, 0x02), u"v0.0.0.0"},
      {"comma just past the report is not read", At(Report({0x02, '1'}, 65), 64, 0x2C), u"v0.0.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only a pointer is passed, so the parser can't learn the buffer's length and has to stop at
    // the report size by itself.
    EXPECT_EQ(ParseVersionReply(c.report.data()), c.expected);
  }
}

// The 64-byte reply of a device whose version text is `version`.
FakeHid::Collection Device(const std::string& path, uint16_t vendor, uint16_t product, uint16_t page, uint16_t usage,
                           const std::string& version) {
  FakeHid::Collection collection;
  collection.path = AsciiToWide(path);
  collection.attributes = {vendor, product, page, usage};
  // The version is captured by value because the function outlives this call. The reply is the
  // same whatever the request holds.
  collection.answer = [version](const Bytes&) {
    // Two bytes stand before the start byte 0x02, so each reply also makes the parser skip a
    // prefix. With the comma, a version of up to 60 characters fits in 64 bytes.
    Bytes reply{0xFF, 0x07, 0x02};
    reply.insert(reply.end(), version.begin(), version.end());
    reply.push_back(0x2C);
    return Report(reply);
  };
  return collection;
}
FakeHid::Collection Headset(const std::string& path, const std::string& version) {
  return Device(path, 0x3A61, 0x000D, 0xFF00, 0x0001, version);
}
template <typename Change>
FakeHid::Collection With(FakeHid::Collection collection, Change change) {
  // The collection was taken by value, so the caller's own stays as it was.
  change(collection);
  return collection;
}

TEST(CHIDCom, QueriesTheLastMatchingCollection) {
  // The device can still be opened, but not for reading and writing. Its case expects the wait of
  // 30 and no request delivered.
  const auto noAccess = [](FakeHid::Collection& c) { c.readWriteRefused = true; };
  const auto refused = [](FakeHid::Collection& c) { c.openRefused = true; };
  const auto vanishes = [](FakeHid::Collection& c) { c.vanishesAfterListing = true; };
  // Without attributes a collection can't be matched, so its case expects no wait and no handle
  // kept.
  const auto unreadable = [](FakeHid::Collection& c) { c.attributesUnreadable = true; };
  const struct {
    const char* name;
    std::vector<FakeHid::Collection> collections;
    uint16_t pid;
    WString expected;
    size_t requests;  // feature requests that reached a device
    uint64_t slept;   // the wait between request and reply, only after an open
  } cases[] = {
      {"one headset", {Headset("h", "1.2.3")}, 0x000D, u"v1.2.3", 1, 30},
      {"dongle by its own pid", {Device("d", 0x3A61, 0x000E, 0xFF00, 1, "2.0")}, 0x000E, u"v2.0", 1, 30},
      {"two matches: the last wins", {Headset("a", "1.1"), Headset("b", "2.2")}, 0x000D, u"v2.2", 1, 30},
      {"a later non-match does not replace",
       {Headset("a", "1.1"), Device("k", 0x3A61, 0x000D, 0x000C, 1, "9")},
       0x000D,
       u"v1.1",
       1,
       30},
      {"no collections", {}, 0x000D, u"v0.0.0.0", 0, 0},
      {"wrong usage page", {Device("h", 0x3A61, 0x000D, 0xFF01, 1, "1")}, 0x000D, u"v0.0.0.0", 0, 0},
      {"wrong usage", {Device("h", 0x3A61, 0x000D, 0xFF00, 2, "1")}, 0x000D, u"v0.0.0.0", 0, 0},
      {"other product", {Headset("h", "1")}, 0x000E, u"v0.0.0.0", 0, 0},
      {"partner vendor asked by its pid", {Device("p", 0x2B94, 0x0101, 0xFF00, 1, "3")}, 0x0101, u"v0.0.0.0", 0, 0},
      {"partner vendor asked by own pid", {Device("p", 0x2B94, 0x000D, 0xFF00, 1, "3")}, 0x000D, u"v0.0.0.0", 0, 0},
      {"only a no-access open works", {With(Headset("h", "1.2"), noAccess)}, 0x000D, u"v0.0.0.0", 0, 30},
      {"unopenable collection skipped",
       {Headset("a", "1.1"), With(Headset("b", "2.2"), refused)},
       0x000D,
       u"v1.1",
       1,
       30},
      {"unplugged after listing", {With(Headset("h", "1.2"), vanishes)}, 0x000D, u"v0.0.0.0", 0, 0},
      {"unplugged one skipped", {With(Headset("a", "1.1"), vanishes), Headset("b", "2.2")}, 0x000D, u"v2.2", 1, 30},
      {"unreadable attributes", {With(Headset("h", "1.2"), unreadable)}, 0x000D, u"v0.0.0.0", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bus and clock for each case keep the request and sleep counts from adding up across
    // the table.
    FakeHid hid;
    FakeClock clock;
    for (const auto& collection : c.collections) hid.AddCollection(collection);
    {
      // The inner scope destroys the component before the last check, which shows that its
      // destructor closes the kept handle.
      CHIDCom com(hid, clock);
      EXPECT_EQ(com.QueryVersion(c.pid), c.expected);
      EXPECT_EQ(hid.Requests().size(), c.requests);
      EXPECT_EQ(clock.TotalSlept(), c.slept);
      // Only the kept collection is still open while the component lives.
      EXPECT_EQ(hid.OpenHandles(), c.slept != 0 ? 1 : 0);
    }
    EXPECT_EQ(hid.OpenHandles(), 0);
  }
}

TEST(CHIDCom, SendsTheExactVersionRequest) {
  FakeHid hid;
  FakeClock clock;
  hid.AddCollection(Headset("h", "1"));
  CHIDCom com(hid, clock);
  com.QueryVersion(0x000D);
  const Bytes expected = Report({0xFF, 0x0A, 0x00, 0xFD, 0x04, 0x07, 0x00, 0x05, 0x02, 0x05});
  // Stops the test here if nothing was sent, since the next line indexes the first request.
  ASSERT_EQ(hid.Requests().size(), 1u);
  EXPECT_EQ(hid.Requests()[0], expected);
}

TEST(CHIDCom, ExchangesWithOneHandleOpenAfterTheWait) {
  FakeHid hid;
  FakeClock clock;
  std::vector<std::string> answeredBy;
  std::vector<int> handlesDuring;
  std::vector<uint64_t> sleptBefore;
  for (const std::string path : {"first", "second"}) {
    auto collection = Headset(path, path);
    // The original answer is kept so that the replacement can record the state and then still
    // reply as the headset would.
    const auto reply = collection.answer;
    // The path and reply change with each loop pass and are captured by value. The three lists,
    // the bus and the clock are captured by reference and outlive the query.
    collection.answer = [&, path, reply](const Bytes& request) {
      answeredBy.push_back(path);
      handlesDuring.push_back(hid.OpenHandles());
      sleptBefore.push_back(clock.TotalSlept());
      return reply(request);
    };
    hid.AddCollection(collection);
  }
  CHIDCom com(hid, clock);
  EXPECT_EQ(com.QueryVersion(0x000D), u"vsecond");
  EXPECT_EQ(answeredBy, std::vector<std::string>{"second"});
  // Both collections were opened, yet one handle is left when the request arrives: the first was
  // closed before the exchange.
  EXPECT_EQ(handlesDuring, std::vector<int>{1});
  EXPECT_EQ(sleptBefore, std::vector<uint64_t>{30});
  EXPECT_EQ(hid.OpenedPaths(), (std::vector<WString>{u"first", u"second"}));
}

TEST(CHIDCom, OpeningAgainClosesTheCollectionHeld) {
  FakeHid hid;
  FakeClock clock;
  hid.AddCollection(Headset("h", "1"));
  CHIDCom com(hid, clock);
  EXPECT_TRUE(com.OpenDevice(0x000D));
  EXPECT_TRUE(com.OpenDevice(0x000D));
  EXPECT_EQ(hid.OpenHandles(), 1);
  // A search that finds nothing still gives up the collection held before, so no handle is left.
  EXPECT_FALSE(com.OpenDevice(0x000E));
  EXPECT_EQ(hid.OpenHandles(), 0);
}

}  // namespace
