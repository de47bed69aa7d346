#!/usr/bin/python3
# Reference values for the clustering and centre tests, computed once with
# numpy and scipy and committed (neither is needed to build or run the
# tests). Run from this folder: ./make_cluster_tables.py
#
# "points" are the rows of the data; "<method>" rows are scipy's linkage
# matrix (0-based cluster numbers, height, size) for single, complete,
# weighted (kro's average linkage) and ward (kro's Ward on squared Euclidean
# distances, whose heights are scipy's squared). "jaccard" rows are two 0/1
# rows and scipy's jaccard distance between them. "centers.<k>" rows are the
# centroids left after the first n - k merges of scipy's centroid linkage of
# "cpoints" (sorted by their first coordinate), "centers.<k>.mean" the mean
# distance from each centroid to its nearest other one.
import numpy as np
from scipy.cluster.hierarchy import linkage
from scipy.spatial.distance import pdist


def row(f, name, values):
    f.write(name + " " + " ".join(repr(float(v)) for v in values) + "\n")


rng = np.random.default_rng(19)
points = rng.uniform(0, 10, (14, 3))
binary = rng.integers(0, 2, (16, 7))
binary[3] = 0
binary[10] = 0
binary[11] = 0
cpoints = rng.normal(0, 3, (12, 2))

with open("cluster.txt", "w") as f:
    import scipy
    f.write("# numpy %s, scipy %s: linkage of points, jaccard pairs, centroid replays\n"
            % (np.__version__, scipy.__version__))
    for r in points:
        row(f, "points", r)
    for method in ("single", "complete", "weighted", "ward"):
        for z in linkage(points, method=method):
            row(f, method, z)
    for a in range(0, 16, 2):
        b = a + 1
        if a == 10:
            b = 11  # two rows of zeros
        d = pdist(binary[[a, b]].astype(bool), "jaccard")[0]
        row(f, "jaccard", list(binary[a]) + list(binary[b]) + [d])
    for r in cpoints:
        row(f, "cpoints", r)
    z = linkage(cpoints, method="centroid")
    n = len(cpoints)
    for k in (1, 2, 3, 5, n - 1, n):
        members = {i: [i] for i in range(n)}
        for s in range(n - k):
            a, b = int(z[s, 0]), int(z[s, 1])
            members[n + s] = members.pop(a) + members.pop(b)
        cents = sorted(cpoints[m].mean(axis=0).tolist() for m in members.values())
        cents = np.array(cents)
        for c in cents:
            row(f, "centers.%d" % k, c)
        if k > 1:
            d = np.sqrt(((cents[:, None, :] - cents[None, :, :]) ** 2).sum(axis=2))
            np.fill_diagonal(d, np.inf)
            mean = d.min(axis=1).mean()
        else:
            mean = 0.0
        row(f, "centers.%d.mean" % k, [mean])
