#!/usr/bin/python3
"""Reads an iCalendar file with the icalendar package and prints its calendar properties and events as JSON."""
import datetime
import json
import sys

import icalendar


def day(value):
    decoded = value.dt
    # A date-time is not an all-day date: keep it visible as such.
    if isinstance(decoded, datetime.datetime):
        return "datetime:" + decoded.isoformat()
    return decoded.isoformat()


def main(path):
    with open(path, "rb") as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    events = []
    for event in calendar.walk("VEVENT"):
        events.append({
            "uid": str(event.get("UID")),
            "summary": str(event.get("SUMMARY")),
            "description": str(event["DESCRIPTION"]) if "DESCRIPTION" in event else None,
            "dtstart": day(event["DTSTART"]),
            "dtend": day(event["DTEND"]) if "DTEND" in event else None,
            "rrule": event["RRULE"].to_ical().decode() if "RRULE" in event else None,
            "dtstamp": "DTSTAMP" in event,
        })
    json.dump({
        "version": str(calendar.get("VERSION")),
        "prodid": str(calendar.get("PRODID")),
        "events": events,
    }, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
