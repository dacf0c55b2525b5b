#!/usr/bin/env python3
"""Writes help/Help.pdf, the one-page owner's help the program opens on F1."""
import pathlib

LINES = [
    ("Corvane HT40Q Updater - Help", 18),
    ("", 12),
    ("1. Plug in the HT40Q USB dongle or connect the headset.", 12),
    ("   The main page enables Next as soon as a device is found.", 12),
    ("2. Press Next. The update page shows the device and its firmware version.", 12),
    ("3. Click the file line to choose the firmware file:", 12),
    ("   dongle files end in .ef and carry HT40Q_6201 in their name,", 12),
    ("   headset files end in .ff and carry HT40Q_6202 in their name.", 12),
    ("4. Press Update and keep the device connected until the success page.", 12),
    ("   Do not unplug the dongle or switch off the headset meanwhile.", 12),
    ("5. Press Done to return to the main page.", 12),
    ("", 12),
    ('If the update fails, the program says "Update Fail" and returns to the', 12),
    ("main page: reconnect the device and start again.", 12),
    ("A diagnostic log is kept in C:\\LOG (Windows) or", 12),
    ("~/.local/state/LOG (Linux).", 12),
]


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def build():
    ops = ["BT", "/F1 18 Tf", "72 760 Td", "20 TL"]
    for index, (text, size) in enumerate(LINES):
        ops.append(f"/F1 {size} Tf")
        if index:
            ops.append("T*")
        ops.append(f"({escape(text)}) Tj")
    ops.append("ET")
    stream = "\n".join(ops).encode()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


if __name__ == "__main__":
    target = pathlib.Path(__file__).resolve().parents[2] / "help" / "Help.pdf"
    target.write_bytes(build())
