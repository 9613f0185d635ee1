#!/usr/bin/python3
"""Reference places outside the tables of Neptune, Pluto and Chiron: writes
tests/data/outside_tables.tsv, from which the engine's tests measure what the
README says of the places beyond 1800-2400.

Neptune and Pluto: apparent geocentric longitudes (true ecliptic and equinox
of date) every 20 years over 1000-1790 and 2410-3000 from the reference
library's analytical ephemeris (Moshier's fit to JPL DE404, within a few
arcseconds of DE431 over 1800-2400), since the DE431-based files of
swe-basic-data stop at 1800 and 2400. Chiron: no ephemeris reaches beyond the
files, so only its places just beyond the tables' two ends, where the
engine's Chiron leaves its table for its fixed ellipse: 5 January 2400 from
the files (they reach 10 January), and 31 December 1799 carried back a day
and a half from the files' first whole day by the files' own motion (Chiron
changes its motion by under 0.002 degrees a day, so the place is good to
0.005 degrees).

Run from the repository root:  /usr/bin/python3 scripts/factory/make_outside_checks.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_ephemeris as eph  # noqa: E402

JD_1000 = 2086307.5  # about the year 1000, TT
DAYS_PER_YEAR = 365.25
EARLY_YEARS = range(0, 800, 20)  # from 1000 on
LATE_FIRST_JD = 2601294.5  # 2410-01-01 0h TT
LATE_YEARS = range(0, 600, 20)  # from 2410 on
CHIRON_LATE = 2597645.5  # 2400-01-05 0h TT
CHIRON_EARLY = 2378495.5  # 1799-12-31 0h TT
CHIRON_FIRST_WHOLE_DAY = 2378497.0  # 1800-01-01 12h TT


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_path = os.path.join(root, "tests", "data", "outside_tables.tsv")
    lines = [
        "# Apparent geocentric longitudes, true ecliptic and equinox of date, outside",
        "# the engine's tables, from the reference library %s: Neptune (8) and" % eph.version(),
        "# Pluto (9) from its analytical ephemeris, Chiron (10) from its files at their",
        "# ends; made by scripts/factory/make_outside_checks.py.",
        "# jd_tt\tbody\tlongitude_deg",
    ]
    moments = [JD_1000 + y * DAYS_PER_YEAR for y in EARLY_YEARS]
    moments += [LATE_FIRST_JD + y * DAYS_PER_YEAR for y in LATE_YEARS]
    for jd in moments:
        for body in (eph.NEPTUNE, eph.PLUTO):
            lon = eph.calc_moshier(jd, body, 0)[0]
            lines.append("%.6f\t%d\t%.9f" % (jd, body, lon))
    lon, _, _, speed = eph.calc(CHIRON_FIRST_WHOLE_DAY, eph.CHIRON, eph.FILES | eph.SPEED)[:4]
    early = (lon + speed * (CHIRON_EARLY - CHIRON_FIRST_WHOLE_DAY)) % 360
    lines.append("%.6f\t%d\t%.9f" % (CHIRON_EARLY, 10, early))
    lon = eph.calc(CHIRON_LATE, eph.CHIRON, eph.FILES)[0]
    lines.append("%.6f\t%d\t%.9f" % (CHIRON_LATE, 10, lon))
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", out_path, len(lines) - 5, "rows")


if __name__ == "__main__":
    main()
