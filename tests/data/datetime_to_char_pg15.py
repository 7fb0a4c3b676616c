#!/usr/bin/env python3
"""Regenerates datetime_to_char_pg15.tsv: PostgreSQL's to_char for a table of
timestamps and the models in datetime_to_char_models.txt.

Usage: python3 datetime_to_char_pg15.py | psql -At -F $'\\t' -h HOST -p PORT -U USER \\
         | grep -v '^SET$' > datetime_to_char_pg15.tsv

Each value is a timestamptz read and printed in a session whose time zone is
the value's own fixed offset, so to_char sees the local fields and the offset
exactly as written. Columns: value, model, to_char's text.
"""
import calendar
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ZONES = {1: '+00:00', 987: '-03:30', 1999: '+05:30', 2024: '-00:30', 9999: '+14:00'}
TIMES = [('00:00:00', 'first'), ('12:05:09.000123', 'mid'), ('23:59:59.999999', 'last')]

models = [l.rstrip('\n') for l in open(os.path.join(HERE, 'datetime_to_char_models.txt')) if l.strip()]
for year, zone in ZONES.items():
    values = []
    for month in range(1, 13):
        last = calendar.monthrange(year, month)[1]
        for time, which in TIMES:
            day = {'first': 1, 'mid': 15, 'last': last}[which]
            values.append("%04d-%02d-%02d %s%s" % (year, month, day, time, zone))
    print("set time zone interval '%s' hour to minute;" % zone)
    vlist = ",".join("('%s')" % v for v in values)
    mlist = ",".join("(%d,'%s')" % (i, m.replace("'", "''")) for i, m in enumerate(models))
    print("select v.t, m.f, to_char(v.t::timestamptz, m.f) from (values %s) v(t) "
          "cross join (values %s) m(i,f) order by v.t, m.i;" % (vlist, mlist))
