#!/usr/bin/env python3
"""Writes examples/office-building.xml: the construction of a small office
building as a Project XML schedule (about a hundred tasks, eight coded
milestones with target dates, all four link types, leads and lags, a few
constraints and deadlines, a public holiday). The stored dates come from a
simple day-based forward and backward pass; the bundled file was then saved
again by the application's own scheduler, so that its stored dates and slack
are the ones the application computes:

Run: python3 scripts/make-example.py [OUT]
     nodrava-cli recalc OUT --in-place
"""
import datetime as dt
import os
import sys
from xml.sax.saxutils import escape

START = dt.date(2026, 3, 2)  # a Monday
HOLIDAYS = {dt.date(2026, 12, 25): "Christmas Day"}

# Field identifiers of the custom fields the example defines.
TEXT1, TEXT2, TEXT3, NUMBER1, DATE1 = 188743731, 188743734, 188743737, 188743767, 188743945
FIELDS = [(TEXT1, "Text1", "Milestone Code"), (TEXT2, "Text2", "Trace Code"), (TEXT3, "Text3", "Driving Event"),
          (NUMBER1, "Number1", "Total Float"), (DATE1, "Date1", "Target Date")]

# The schedule as an outline: ("S", name, [children]) a summary;
# (key, name, days, [(pred, type, lag days)], extras) a task. Types: FS SS FF SF.
S = "S"
PLAN = [
    (S, "Programme management and design", [
        ("ntp", "Notice to proceed", 0, [], {"code": "M01", "constraint": ("MSO", 0)}),
        ("brief", "Client brief and requirements", 10, [("ntp", "FS", 0)], {}),
        ("survey", "Topographic and geotechnical survey", 8, [("ntp", "FS", 0)], {}),
        ("concept", "Concept design", 15, [("brief", "FS", 0), ("survey", "SS", 3)], {}),
        ("schematic", "Schematic design", 20, [("concept", "FS", 0)], {}),
        ("planning_sub", "Submit planning application", 2, [("schematic", "FS", 0)], {}),
        ("planning", "Planning authority determination", 40, [("planning_sub", "FS", 0)], {}),
        ("dd", "Design development", 25, [("schematic", "FS", -5)], {}),
        ("cd", "Construction documents", 30, [("dd", "FS", 0)], {}),
        ("tender", "Tender and evaluation", 20, [("cd", "FF", 10)], {}),
        ("award", "Main contract awarded", 0, [("tender", "FS", 0), ("planning", "FS", 0)],
         {"code": "M02", "deadline": 100}),
    ]),
    (S, "Site preparation", [
        ("mobilise", "Site mobilisation and hoarding", 5, [("award", "FS", 5)], {}),
        ("welfare", "Site welfare and temporary power", 3, [("mobilise", "SS", 2)], {}),
        ("demo", "Demolition of existing sheds", 6, [("mobilise", "FS", 0)], {}),
        ("diversion", "Utility diversions", 12, [("mobilise", "FS", 0)], {}),
        ("clear", "Site clearance and topsoil strip", 4, [("demo", "FS", 0)], {}),
        ("excavate", "Bulk excavation", 10, [("clear", "FS", 0)], {}),
        ("shoring", "Temporary shoring", 8, [("excavate", "SS", 2)], {}),
        ("dewater", "Dewatering", 12, [("excavate", "SS", 0), ("excavate", "FF", 2)], {}),
        ("site_ready", "Site ready for piling", 0, [("excavate", "FS", 0), ("diversion", "FS", 0)],
         {"code": "M03"}),
    ]),
    (S, "Substructure", [
        ("piling", "Bored piling", 15, [("site_ready", "FS", 0)], {}),
        ("pile_test", "Pile integrity testing", 3, [("piling", "FF", 2)], {}),
        ("caps", "Pile caps", 10, [("piling", "SS", 5)], {}),
        ("beams", "Ground beams", 10, [("caps", "SS", 3), ("pile_test", "FS", 0)], {}),
        ("drainage", "Below-ground drainage", 8, [("beams", "SS", 4)], {}),
        ("membrane", "Waterproofing membrane", 4, [("beams", "FS", 0)], {}),
        ("slab", "Ground-bearing slab", 8, [("membrane", "FS", 0), ("drainage", "FS", 0)], {}),
        ("sub_done", "Substructure complete", 0, [("slab", "FS", 0)], {"code": "M04"}),
    ]),
    (S, "Superstructure", [
        (S, "Ground floor frame", [
            ("gf_cols", "Ground floor columns and cores", 10, [("sub_done", "FS", 0)], {}),
            ("l1_slab", "Level 1 slab", 12, [("gf_cols", "FS", -3)], {}),
        ]),
        (S, "Upper floors frame", [
            ("l1_cols", "Level 1 columns and cores", 8, [("l1_slab", "FS", 0)], {}),
            ("l2_slab", "Level 2 slab", 10, [("l1_cols", "FS", -2)], {}),
            ("l2_cols", "Level 2 columns and cores", 8, [("l2_slab", "FS", 0)], {}),
            ("l3_slab", "Level 3 slab", 10, [("l2_cols", "FS", -2)], {}),
            ("l3_cols", "Level 3 columns and cores", 8, [("l3_slab", "FS", 0)], {}),
            ("roof_slab", "Roof slab", 10, [("l3_cols", "FS", 0)], {}),
        ]),
        ("stairs", "Precast stairs", 6, [("l1_slab", "SS", 5)], {}),
        ("strip", "Strike formwork and back-propping", 5, [("roof_slab", "FF", 3)], {}),
        ("topped", "Structure topped out", 0, [("roof_slab", "FS", 0)], {"code": "M05", "deadline": 240}),
    ]),
    (S, "Building envelope", [
        ("roofing", "Roof waterproofing and insulation", 12, [("roof_slab", "FS", 2)], {}),
        ("plant_deck", "Rooftop plant deck", 6, [("roofing", "SS", 4)], {}),
        ("cw_design", "Curtain wall shop drawings", 20, [("award", "FS", 10)], {}),
        ("cw_fab", "Curtain wall fabrication", 30, [("cw_design", "FS", 0)],
         {"constraint": ("SNET", 175)}),
        ("cw_install", "Curtain wall installation", 35, [("cw_fab", "SS", 15), ("l2_slab", "FS", 0)], {}),
        ("cladding", "Rainscreen cladding to cores", 20, [("l3_cols", "FS", 5)], {}),
        ("windows", "Windows to service areas", 10, [("cladding", "SS", 5)], {}),
        ("ext_doors", "External doors and entrance", 6, [("cw_install", "FF", 0)], {}),
        ("watertight", "Building watertight", 0,
         [("roofing", "FS", 0), ("cw_install", "FS", 0), ("windows", "FS", 0), ("ext_doors", "FS", 0)],
         {"code": "M06", "constraint": ("FNLT", 300)}),
    ]),
    (S, "Mechanical, electrical and plumbing", [
        ("temp_power", "Temporary builder's supply", 4, [("welfare", "FS", 0)], {}),
        ("perm_power", "Permanent power connection", 5, [("temp_power", "SF", 180)], {}),
        ("elec1", "Electrical first fix", 30, [("l2_slab", "FS", 5)], {}),
        ("plumb1", "Plumbing first fix", 25, [("elec1", "SS", 5)], {}),
        ("duct", "HVAC ductwork", 30, [("elec1", "SS", 10)], {}),
        ("sprinkler", "Fire sprinkler pipework", 20, [("duct", "SS", 10)], {}),
        ("lifts", "Lift installation", 30, [("roof_slab", "FS", 5)], {}),
        ("ahu", "Air handling units on roof", 8, [("plant_deck", "FS", 0)], {}),
        ("elec2", "Electrical second fix", 20, [("ceilings", "SS", 10)], {}),
        ("plumb2", "Plumbing second fix", 15, [("elec2", "SS", 3)], {}),
        ("bms", "Building management system", 15, [("elec2", "FF", 5), ("ahu", "FS", 0)], {}),
        ("commission", "Testing and commissioning", 20,
         [("elec2", "FS", 0), ("plumb2", "FS", 0), ("bms", "FS", 0), ("lifts", "FS", 0), ("perm_power", "FS", 0)], {}),
    ]),
    (S, "Interiors", [
        ("partitions", "Partitions and drylining", 30, [("watertight", "FS", 0), ("elec1", "SS", 10)], {}),
        ("ceilings", "Suspended ceilings", 25, [("partitions", "SS", 10), ("duct", "FS", 0)], {}),
        ("screed", "Floor screeds", 12, [("watertight", "FS", -10)], {}),
        ("flooring", "Raised access floors and finishes", 20, [("screed", "FS", 10), ("ceilings", "SS", 5)], {}),
        ("toilets", "Toilet fit-out", 15, [("plumb2", "SS", 5)], {}),
        ("joinery", "Joinery and doors", 15, [("partitions", "FS", 0)], {}),
        ("decor", "Decorations", 20, [("joinery", "SS", 5), ("ceilings", "FF", 10)], {}),
        ("signage", "Signage and wayfinding", 5, [("decor", "FF", 0)], {}),
        ("reception", "Reception fit-out", 10, [("flooring", "FS", 0)], {}),
    ]),
    (S, "External works", [
        ("ext_drain", "External drainage", 10, [("watertight", "FS", 0)], {}),
        ("car_park", "Car park and access road", 20, [("ext_drain", "FS", 0)], {}),
        ("paving", "Paving and kerbs", 12, [("car_park", "SS", 10)], {}),
        ("lighting", "External lighting", 8, [("paving", "SS", 4)], {}),
        ("landscape", "Soft landscaping", 15, [("paving", "FS", 0)], {"constraint": ("SNET", 430)}),
        ("fencing", "Boundary fencing and gates", 8, [("car_park", "FS", -5)], {}),
    ]),
    (S, "Completion and handover", [
        ("clean", "Builder's clean", 5, [("decor", "FS", 0), ("commission", "FF", 0)], {}),
        ("snag", "Snagging and defects inspection", 10, [("clean", "FS", 0)], {}),
        ("fire_cert", "Fire safety certificate", 5, [("commission", "FS", 0), ("snag", "SS", 2)], {}),
        ("om", "Operation and maintenance manuals", 10, [("commission", "SS", 5)], {}),
        ("training", "Client staff training", 3, [("om", "FS", 0)], {}),
        ("pc", "Practical completion", 0,
         [("snag", "FS", 0), ("fire_cert", "FS", 0), ("training", "FS", 0), ("landscape", "FS", 0),
          ("lighting", "FS", 0), ("fencing", "FS", 0), ("signage", "FS", 0), ("toilets", "FS", 0),
          ("reception", "FS", 0), ("strip", "FS", 0), ("sprinkler", "FS", 0), ("stairs", "FS", 0),
          ("dewater", "FS", 0), ("shoring", "FS", 0), ("site_ready", "FS", 0)],
         {"code": "M07", "deadline": 440}),
        ("move_in", "Tenant move-in", 10, [("pc", "FS", 5)], {}),
        ("handover", "Final handover", 0, [("move_in", "FS", 0), ("pc", "FS", 20)], {"code": "M08"}),
    ]),
]

LINK_TYPE = {"FF": 0, "FS": 1, "SF": 2, "SS": 3}
CONSTRAINT = {"MSO": 2, "SNET": 4, "FNLT": 7}


def working_days(count):
    days, d = [], START
    while len(days) < count:
        if d.weekday() < 5 and d not in HOLIDAYS:
            days.append(d)
        d += dt.timedelta(days=1)
    return days


DAYS = working_days(1200)


def as_start(t):  # working-day position -> date-time at the start of that day
    return dt.datetime.combine(DAYS[t], dt.time(8))


def as_finish(t):  # position -> the end of the previous working day
    return dt.datetime.combine(DAYS[t - 1], dt.time(17)) if t > 0 else as_start(0)


def iso(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S")


def flatten():
    rows = []

    def walk(items, level, number):
        for i, item in enumerate(items, 1):
            outline = number + [i]
            if item[0] == S:
                rows.append({"summary": True, "name": item[1], "level": level, "outline": outline})
                walk(item[2], level + 1, outline)
            else:
                key, name, days, preds, extra = item
                rows.append({"summary": False, "key": key, "name": name, "days": days, "preds": preds,
                             "extra": extra, "level": level, "outline": outline})

    walk(PLAN, 1, [])
    for uid, r in enumerate(rows, 1):
        r["uid"] = uid
    return rows


def schedule(rows):
    tasks = {r["key"]: r for r in rows if not r["summary"]}
    succs = {k: [] for k in tasks}
    for k, t in tasks.items():
        for p, typ, lag in t["preds"]:
            succs[p].append((k, typ, lag))
    # Topological order.
    indeg = {k: len(t["preds"]) for k, t in tasks.items()}
    order, ready = [], [k for k in tasks if indeg[k] == 0]
    while ready:
        k = ready.pop(0)
        order.append(k)
        for s, _, _ in succs[k]:
            indeg[s] -= 1
            if indeg[s] == 0:
                ready.append(s)
    assert len(order) == len(tasks), "the example's network has a loop"
    for k in order:
        t = tasks[k]
        d = t["days"]
        es = 0
        for p, typ, lag in t["preds"]:
            q = tasks[p]
            es = max(es, {"FS": q["ef"] + lag, "SS": q["es"] + lag, "FF": q["ef"] + lag - d,
                          "SF": q["es"] + lag - d}[typ])
        c = t["extra"].get("constraint")
        if c and c[0] in ("SNET", "MSO"):
            es = c[1] if c[0] == "MSO" else max(es, c[1])
        t["es"], t["ef"] = es, es + d
    end = max(t["ef"] for t in tasks.values())
    for k in reversed(order):
        t = tasks[k]
        d = t["days"]
        lf = end
        for s, typ, lag in succs[k]:
            q = tasks[s]
            lf = min(lf, {"FS": q["ls"] - lag, "SS": q["ls"] - lag + d, "FF": q["lf"] - lag,
                          "SF": q["lf"] - lag + d}[typ])
        c = t["extra"].get("constraint")
        if c and c[0] == "FNLT":
            lf = min(lf, c[1])
        if "deadline" in t["extra"]:
            lf = min(lf, t["extra"]["deadline"])
        t["lf"], t["ls"] = lf, lf - d
        free = end - t["ef"]
        for s, typ, lag in succs[k]:
            q = tasks[s]
            free = min(free, {"FS": q["es"] - lag - t["ef"], "SS": q["es"] - lag - t["es"],
                              "FF": q["ef"] - lag - t["ef"], "SF": q["ef"] - lag - t["es"]}[typ])
        t["free"] = max(0, free)
    # Summaries roll up their children.
    for i in range(len(rows) - 1, -1, -1):
        r = rows[i]
        if not r["summary"]:
            continue
        kids = [c for c in rows[i + 1:] if c["outline"][:len(r["outline"])] == r["outline"] and not c["summary"]]
        r["es"] = min(c["es"] for c in kids)
        r["ef"] = max(c["ef"] for c in kids)
        r["ls"] = min(c["ls"] for c in kids)
        r["lf"] = max(c["lf"] for c in kids)
        r["days"] = r["ef"] - r["es"]
        r["free"] = 0
    return tasks, end


def el(name, value, indent):
    return "%s<%s>%s</%s>\n" % ("\t" * indent, name, escape(str(value)), name)


def task_xml(r, tasks, target_of):
    t, out = r, []
    d = t["days"]
    milestone = d == 0 and not r["summary"]
    start = as_finish(t["es"]) if milestone else as_start(t["es"])
    finish = as_finish(t["ef"]) if d > 0 or milestone else start
    ls = as_finish(t["ls"]) if milestone else as_start(t["ls"])
    lf = as_finish(t["lf"]) if d > 0 or milestone else ls
    slack = (t["ls"] - t["es"]) * 4800
    extra = t.get("extra", {})
    out.append("\t\t<Task>\n")
    out.append(el("UID", r["uid"], 3))
    out.append(el("ID", r["uid"], 3))
    out.append(el("Name", r["name"], 3))
    out.append(el("Type", 1 if r["summary"] else 0, 3))
    out.append(el("IsNull", 0, 3))
    out.append(el("WBS", ".".join(map(str, r["outline"])), 3))
    out.append(el("OutlineNumber", ".".join(map(str, r["outline"])), 3))
    out.append(el("OutlineLevel", r["level"], 3))
    out.append(el("Start", iso(start), 3))
    out.append(el("Finish", iso(finish), 3))
    out.append(el("Duration", "PT%dH0M0S" % (d * 8), 3))
    out.append(el("DurationFormat", 7, 3))
    out.append(el("Milestone", int(milestone), 3))
    out.append(el("Summary", int(r["summary"]), 3))
    out.append(el("Critical", int(slack <= 0), 3))
    out.append(el("EarlyStart", iso(start), 3))
    out.append(el("EarlyFinish", iso(finish), 3))
    out.append(el("LateStart", iso(ls), 3))
    out.append(el("LateFinish", iso(lf), 3))
    out.append(el("FreeSlack", t["free"] * 4800, 3))
    out.append(el("TotalSlack", slack, 3))
    out.append(el("PercentComplete", 0, 3))
    c = extra.get("constraint")
    out.append(el("ConstraintType", CONSTRAINT[c[0]] if c else 0, 3))
    out.append(el("CalendarUID", -1, 3))
    if c:
        date = as_start(c[1]) if c[0] in ("MSO", "SNET") else as_finish(c[1])
        out.append(el("ConstraintDate", iso(date), 3))
    if "deadline" in extra:
        out.append(el("Deadline", iso(as_finish(extra["deadline"])), 3))
    for p, typ, lag in t.get("preds", []):
        out.append("\t\t\t<PredecessorLink>\n")
        out.append(el("PredecessorUID", tasks[p]["uid"], 4))
        out.append(el("Type", LINK_TYPE[typ], 4))
        out.append(el("CrossProject", 0, 4))
        out.append(el("LinkLag", lag * 4800, 4))
        out.append(el("LagFormat", 7, 4))
        out.append("\t\t\t</PredecessorLink>\n")
    if "code" in extra:
        for fid, value in ((TEXT1, extra["code"]), (DATE1, iso(target_of(t)))):
            out.append("\t\t\t<ExtendedAttribute>\n")
            out.append(el("FieldID", fid, 4))
            out.append(el("Value", value, 4))
            out.append("\t\t\t</ExtendedAttribute>\n")
    out.append("\t\t</Task>\n")
    return "".join(out)


def weekday_xml(day_type, working, indent=3):
    s = "\t" * indent + "<WeekDay>\n" + el("DayType", day_type, indent + 1) + el("DayWorking", int(working), indent + 1)
    if working:
        s += "\t" * (indent + 1) + "<WorkingTimes>\n"
        for a, b in (("08:00:00", "12:00:00"), ("13:00:00", "17:00:00")):
            s += "\t" * (indent + 2) + "<WorkingTime>\n" + el("FromTime", a, indent + 3) + el("ToTime", b, indent + 3)
            s += "\t" * (indent + 2) + "</WorkingTime>\n"
        s += "\t" * (indent + 1) + "</WorkingTimes>\n"
    return s + "\t" * indent + "</WeekDay>\n"


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "examples", "office-building.xml")
    rows = flatten()
    tasks, end = schedule(rows)
    # Target dates: the dates the client was promised, some ahead of the plan, some behind.
    targets = {"M01": 0, "M02": -5, "M03": 10, "M04": 0, "M05": -10, "M06": 15, "M07": 5, "M08": 0}
    target_of = lambda t: as_finish(max(1, t["ef"] + targets[t["extra"]["code"]]))
    finish = as_finish(end)
    x = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n',
         '<Project xmlns="http://schemas.microsoft.com/project">\n']
    for name, value in (("SaveVersion", 12), ("Name", "office-building.xml"),
                        ("Title", "Harbour Street office building"), ("Author", "Nodrava team"),
                        ("ScheduleFromStart", 1), ("StartDate", iso(as_start(0))), ("FinishDate", iso(finish)),
                        ("CriticalSlackLimit", 0), ("CurrencyDigits", 2), ("CurrencySymbol", "$"),
                        ("CurrencyCode", "USD"), ("CurrencySymbolPosition", 0), ("CalendarUID", 1), ("DefaultStartTime", "08:00:00"),
                        ("DefaultFinishTime", "17:00:00"), ("MinutesPerDay", 480), ("MinutesPerWeek", 2400),
                        ("DaysPerMonth", 20), ("DurationFormat", 7), ("WorkFormat", 2), ("HonorConstraints", 0),
                        ("MultipleCriticalPaths", 0), ("WeekStartDay", 1), ("CurrentDate", iso(as_start(0))),
                        ("ProjectExternallyEdited", 0),
                        ("ExtendedCreationDate", "1984-01-01T00:00:00")):
        x.append(el(name, value, 1))
    x.append("\t<ExtendedAttributes>\n")
    for fid, fname, alias in FIELDS:
        x.append("\t\t<ExtendedAttribute>\n" + el("FieldID", fid, 3) + el("FieldName", fname, 3) +
                 el("Alias", alias, 3) + "\t\t</ExtendedAttribute>\n")
    x.append("\t</ExtendedAttributes>\n\t<Calendars>\n\t\t<Calendar>\n")
    x.append(el("UID", 1, 3) + el("Name", "Standard", 3) + el("IsBaseCalendar", 1, 3) +
             el("BaseCalendarUID", -1, 3))
    x.append("\t\t\t<WeekDays>\n")
    for day in range(1, 8):
        x.append(weekday_xml(day, 2 <= day <= 6, 4))
    for day, name in HOLIDAYS.items():
        x.append("\t\t\t\t<WeekDay>\n" + el("DayType", 0, 5) + el("DayWorking", 0, 5) + "\t\t\t\t\t<TimePeriod>\n" +
                 el("FromDate", day.isoformat() + "T00:00:00", 6) + el("ToDate", day.isoformat() + "T23:59:00", 6) +
                 "\t\t\t\t\t</TimePeriod>\n\t\t\t\t</WeekDay>\n")
    x.append("\t\t\t</WeekDays>\n\t\t\t<Exceptions>\n")
    for day, name in HOLIDAYS.items():
        x.append("\t\t\t\t<Exception>\n" + el("EnteredByOccurrences", 0, 5) + "\t\t\t\t\t<TimePeriod>\n" +
                 el("FromDate", day.isoformat() + "T00:00:00", 6) + el("ToDate", day.isoformat() + "T23:59:00", 6) +
                 "\t\t\t\t\t</TimePeriod>\n" + el("Occurrences", 1, 5) + el("Name", name, 5) + el("Type", 1, 5) +
                 el("DayWorking", 0, 5) + "\t\t\t\t</Exception>\n")
    x.append("\t\t\t</Exceptions>\n\t\t</Calendar>\n\t</Calendars>\n\t<Tasks>\n")
    summary = {"summary": True, "name": "Harbour Street office building", "level": 0, "outline": [], "uid": 0,
               "es": 0, "ef": end, "ls": 0, "lf": end, "days": end, "free": 0}
    x.append(task_xml(summary, tasks, target_of).replace("<OutlineNumber></OutlineNumber>", "<OutlineNumber>0</OutlineNumber>"))
    for r in rows:
        x.append(task_xml(r, tasks, target_of))
    x.append("\t</Tasks>\n</Project>\n")
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(x))
    print("wrote %s: %d tasks, finish %s" % (os.path.normpath(out_path), len(rows), iso(finish)))


if __name__ == "__main__":
    main()
