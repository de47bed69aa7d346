#!/usr/bin/python3
# The peer of the clustering benchmark: scipy's linkage from the data that
# kro_bench_numerics wrote (cluster_bench_data.txt), timed in process CPU
# time (the median of three runs), its heights checked against kro's
# (cluster_bench_kro.txt: Ward's squared, flexible linkage not compared, as
# scipy has no such method; its peer is 'weighted'), and the ratio
# scipy / kro printed per method (above 1 kro is faster; the goal is 1).
# Usage: cluster_scipy.py [FOLDER]  (the folder holding both files)
import os
import sys
import time

import numpy as np
from scipy.cluster.hierarchy import linkage

folder = sys.argv[1] if len(sys.argv) > 1 else "."
data = np.loadtxt(os.path.join(folder, "cluster_bench_data.txt"))
kro = {}
with open(os.path.join(folder, "cluster_bench_kro.txt")) as f:
    for line in f:
        fields = line.split()
        kro[fields[0]] = (float(fields[1]), np.array([float(x) for x in fields[2:]]))

peers = {"single": "single", "complete": "complete", "ward": "ward",
         "average": "weighted", "flexible": "weighted"}
load = os.getloadavg()[0]
failed = False
for name, method in peers.items():
    if name not in kro:
        continue
    times = []
    for _ in range(3):
        t0 = time.process_time()
        z = linkage(data, method=method)
        times.append(time.process_time() - t0)
    scipy_s = sorted(times)[1]
    kro_s, heights = kro[name]
    check = ""
    if name != "flexible":
        want = np.sort(z[:, 2] ** 2 if name == "ward" else z[:, 2])
        got = np.sort(heights)
        worst = np.max(np.abs(got - want) / np.maximum(np.abs(want), 1e-300))
        check = ", heights agree (largest relative difference %.1e)" % worst
        if worst > 1e-9:
            check = ", HEIGHTS DIFFER (largest relative difference %.1e)" % worst
            failed = True
    print("%-8s scipy '%s' %.1f ms, kro %.1f ms: scipy/kro %.2fx%s, load average %.2f%s"
          % (name, method, scipy_s * 1000, kro_s * 1000, scipy_s / kro_s, check, load,
             " (machine busy: not evidence)" if load >= 1 else ""))
sys.exit(1 if failed else 0)
