"""Reads the calendar's accessible tree through AT-SPI and moves the selection with the arrow keys.

Argument 1: the program's private folder; argument 2 (optional): a folder for screenshots.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

app_dir = sys.argv[1]
shots = sys.argv[2] if len(sys.argv) > 2 else ""
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(condition, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    return None


def sql(statement):
    return subprocess.run(["sqlcipher", os.path.join(app_dir, "myData.sdb")],
                          input=f"PRAGMA key='382640';\n{statement}\n", capture_output=True, text=True).stdout


def start():
    return subprocess.Popen(["./Almanova"], cwd=app_dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def calendar():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        for node in walk(app):
            if node.get_role() == Atspi.Role.TABLE and (node.get_name() or "").startswith("月历"):
                return node
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)
    time.sleep(0.5)


def shot(name):
    if shots:
        os.makedirs(shots, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")], check=False)


# A first start makes the database; a memo goes in while the program is away.
program = start()
ready = wait_for(lambda: "rows" in sql("select count(*) || 'rows' from RJ_Table;"))
program.terminate()
program.wait(10)
check(bool(ready), "the program made its database")
import datetime  # noqa: E402

today = datetime.date.today().isoformat()
sql("insert into RJ_Table(F_Memo,F_Date) values('买票','2026-10-20');")
if today != "2026-10-20":
    sql(f"insert into RJ_Table(F_Memo,F_Date) values('取快递','{today}');")
reminder = "取快递" if today != "2026-10-20" else "买票"

program = start()
try:
    table = wait_for(calendar)
    check(table is not None, "the calendar is a table named 月历 in the AT-SPI tree")
    if table is None:
        sys.exit(1)

    # Today's memo line comes as a reminder bar a few seconds after the start, on today's month: a
    # notification.
    def notification():
        app = table.get_application()
        return next((node for node in walk(app) if node.get_role() == Atspi.Role.NOTIFICATION), None)

    bar = wait_for(notification, 30)
    check(bar is not None and reminder in (bar.get_name() or ""),
          "today's reminder bar is a notification named %r (is %r)" % (reminder, bar.get_name() if bar else None))

    # The keyboard reaches the calendar once it is clicked (the weekday header: no day there).
    box = table.get_extents(Atspi.CoordType.SCREEN)
    xdotool("mousemove", str(box.x + box.width // 2), str(box.y + 10), "click", "1")
    xdotool("key", "ctrl+g")
    shot("month-picker")
    xdotool("type", "--delay", "40", "2026-10-20")
    xdotool("key", "Return")
    check(bool(wait_for(lambda: table.get_name() == "月历 2026年10月", 10)), "the picker went to October 2026")

    count = table.get_child_count()
    check(28 <= count <= 42, f"{count} day cells")
    names = {i + 1: table.get_child_at_index(i).get_name() for i in range(count)}
    expected = {
        1: "10月1日 星期四，农历八月廿一，国庆节，休",
        10: "10月10日 星期六，农历九月初一，国庆节，班",
        20: "10月20日 星期二，农历九月十一，有备忘",
    }
    for day, name in expected.items():
        check(names.get(day) == name, f"day {day} is said as {name!r} (is {names.get(day)!r})")
    cell = table.get_child_at_index(19)
    check(cell.get_role() == Atspi.Role.TABLE_CELL, "a day is a table cell")
    check(cell.get_state_set().contains(Atspi.StateType.SELECTED), "the typed day is selected")

    heard = []

    def hear(event):
        heard.append((event.type, event.source.get_name() if event.source else ""))

    listener = Atspi.EventListener.new(hear)
    listener.register("object:state-changed:focused")
    listener.register("focus:")
    listener.register("object:selection-changed")
    shot("focus-mark-before")
    xdotool("key", "Right")
    loop = GLib.MainLoop()
    end = time.monotonic() + 10
    context = loop.get_context()
    moved = lambda: any(name.startswith("10月21日") and kind.startswith(("object:state-changed:focused", "focus"))
                        for kind, name in heard)
    while time.monotonic() < end and not moved():
        context.iteration(False)
        time.sleep(0.05)
    check(moved(), "the arrow key's move is heard as focus on 10月21日 (heard: %s)" % heard[-6:])
    shot("focus-mark")

finally:
    program.terminate()
    program.wait(10)

print("atspi: %s" % ("FAILED: " + "; ".join(failures) if failures else "passed"), flush=True)
sys.exit(1 if failures else 0)
