// kro cluster (tree, cut, centers) and kro knn: hierarchical clustering,
// cuts of its tree, reduction to centres, and nearest neighbours of the rows
// of a number table.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Columns.h"
#include "Command.h"
#include "DataMatrix.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Math2.h"

namespace kro_tool {
namespace {

using kro::Matrix::TIntMatrix;
using kro::Matrix::TMatrix;
using kro::Vector::TIntVector;
using kro::Vector::TVector;
namespace m2 = kro::Math2;

// Each option maps to the number of values it takes. tree and cut both parse with this table, so
// cut also accepts --scipy, but only Tree reads it.
const std::map<std::string, int> kClusterOptions{{"--method", 1}, {"--alpha", 1},   {"--metric", 1},
                                                 {"--scipy", 0},  {"--columns", 1}, {"--rows", 1}};

// Holds one clustering of the table's rows. n is the row count, and tree, merge and position are
// filled by AgglomClustering through pointers. Tree reads column s of tree as the two members of
// merge s, and reads merge as the height of merge s.
struct Clustering {
    std::int32_t n = 0;
    TIntMatrix tree{1, 1};
    TVector merge{1}, position{1};
};

// Reads the table and clusters its rows; bad options exit 2, data that
// cannot be clustered 1.
void Cluster(const stat::Parsed& p, const std::string& path, Clustering& c) {
    // Maps the --method names to the library's linkage modes. The map is static, so it is built
    // once.
    static const std::map<std::string, m2::TClusterMethod> methods{{"single", m2::cmSingleLink},
                                                                   {"complete", m2::cmCompleteLink},
                                                                   {"ward", m2::cmWard},
                                                                   {"average", m2::cmAvgLink},
                                                                   {"flexible", m2::cmFlexLink}};
    // Maps the --metric names to distance modes of the matrix library.
    static const std::map<std::string, kro::Matrix::TDistMode> metrics{
        {"euclid", kro::Matrix::dmEuclid},
        {"sqeuclid", kro::Matrix::dmEuclidSqr},
        {"manhattan", kro::Matrix::dmManhattan},
        {"jaccard", kro::Matrix::dmJaccard}};
    // Without options, the rows are clustered by single linkage on the euclidean distance.
    const std::string method = p.has("--method") ? p.value("--method") : "single";
    const std::string metric = p.has("--metric") ? p.value("--metric") : "euclid";
    // Every option is checked before the table is read, so a usage error never consumes standard
    // input.
    if (methods.count(method) == 0)
        throw UsageError("--method must be single, complete, ward, average or flexible: " + method);
    if (metrics.count(metric) == 0)
        throw UsageError("--metric must be euclid, sqeuclid, manhattan or jaccard: " + metric);
    // This value is passed to AgglomClustering for every method, but only --method flexible lets
    // the user change it.
    double alpha = 0.5;
    if (p.has("--alpha")) {
        // --alpha is refused unless the method is flexible, so it can never be given and then go
        // unused.
        if (method != "flexible") throw UsageError("--alpha belongs to --method flexible");
        alpha = parseDouble(p.value("--alpha"), "--alpha");
    }
    const Table t = ReadTableFile(path);
    const auto data = DataMatrix(t, p);
    // n is taken before clustering because Tree and Cut loop over it: Tree over the n - 1 merges
    // and Cut over the n objects.
    c.n = data->GetNrOfRows();
    // The return code is mapped to errors as follows: -4 means fewer than two rows, -5 means a
    // non-finite distance, and any other nonzero code is reported as lack of memory.
    const std::int32_t rc = m2::AgglomClustering(data.get(), metrics.at(metric), methods.at(method),
                                                 alpha, &c.tree, &c.merge, &c.position);
    if (rc == -4) throw DataError("clustering needs at least two rows");
    if (rc == -5) throw DataError("a distance is not a finite number");
    if (rc != 0) throw DataError("not enough memory");
}

// skip is the number of positionals that come before FILE. For example, with "cut 3 data.txt" the
// positionals are {"3", "data.txt"}, skip is 1 and the result is "data.txt". With "cut 3" the
// result is "-". With a third positional it is a usage error.
std::string PathAfter(const stat::Parsed& p, std::size_t skip, const std::string& command) {
    if (p.positional.size() > skip + 1)
        throw UsageError(command + " takes one FILE (or - for standard input)");
    return p.positional.size() > skip ? p.positional[skip] : "-";
}

// K is always the first positional. IntegerIn limits it to 1..INT32_MAX, so a zero or negative K
// is rejected before any data is read.
std::int32_t CountArgument(const stat::Parsed& p, const std::string& command) {
    if (p.positional.empty()) throw UsageError(command + " needs K");
    return static_cast<std::int32_t>(
        stat::IntegerIn(p.positional[0], "K", 1, std::numeric_limits<std::int32_t>::max()));
}

// Prints one line per merge in the order of the merges. For n rows there are n - 1 merges,
// numbered s = 1..n-1.
int Tree(const Args& args) {
    const stat::Parsed p = stat::ParseArgs(args, kClusterOptions, "cluster tree");
    Clustering c;
    Cluster(p, PathAfter(p, 0, "cluster tree"), c);
    // TreeClusterSizes fills sizes from the tree, indexed by merge. The SIZE column is the number
    // of objects joined by merge s.
    TIntVector sizes(1);
    m2::TreeClusterSizes(&c.tree, &sizes);
    std::string out;
    for (std::int32_t s = 1; s < c.n; ++s) {
        // The members are numbered as the usage text gives: objects are 1..n, and the cluster
        // formed by merge s is n + s.
        std::int32_t a = c.tree.GetVal(1, s), b = c.tree.GetVal(2, s);
        // In scipy's layout, merge s = 3 of objects 5 and 2 prints "1 4". A cluster n + s becomes
        // n + s - 1, which is scipy's 0-based number for that cluster.
        if (p.has("--scipy")) {
            // scipy's linkage matrix: 0-based, the smaller number first.
            if (a > b) std::swap(a, b);
            --a;
            --b;
        }
        // The lines are gathered in one string and written once at the end, so nothing is printed
        // if an error is thrown earlier.
        out += std::to_string(a) + ' ' + std::to_string(b) + ' ' + shortest(c.merge.GetVal(s)) +
               ' ' + std::to_string(sizes.GetVal(s)) + '\n';
    }
    std::cout << out;
    return 0;
}

int Cut(const Args& args) {
    const stat::Parsed p = stat::ParseArgs(args, kClusterOptions, "cluster cut");
    const std::int32_t k = CountArgument(p, "cluster cut");
    Clustering c;
    Cluster(p, PathAfter(p, 1, "cluster cut"), c);
    // K can only be checked against n after the table has been clustered, because n comes from the
    // data. K equal to n is accepted.
    if (k > c.n) throw DataError("K is larger than the number of rows");
    TIntVector labels(1);
    m2::CutTree(&c.tree, k, &labels);
    std::string out;
    // Every object 1..n gets exactly one line. CutTree numbers the labels 1..K in the order of
    // each cluster's first object.
    for (std::int32_t o = 1; o <= c.n; ++o)
        out += std::to_string(o) + ' ' + std::to_string(labels.GetVal(o)) + '\n';
    std::cout << out;
    return 0;
}

// Does not call AgglomClustering. The option set is narrower, so only --rows and --columns choose
// the data.
int Centers(const Args& args) {
    const stat::Parsed p =
        stat::ParseArgs(args, {{"--columns", 1}, {"--rows", 1}}, "cluster centers");
    const std::int32_t k = CountArgument(p, "cluster centers");
    const Table t = ReadTableFile(PathAfter(p, 1, "cluster centers"));
    const auto data = DataMatrix(t, p);
    const std::int32_t n = data->GetNrOfRows();
    if (n < 2) throw DataError("centres need at least two rows");
    if (k > n) throw DataError("K is larger than the number of rows");
    // Rejects NaN and infinity in any cell before FindCenters sees them. The loop walks the matrix
    // storage as n times the column count values.
    for (std::int32_t i = 0; i < n * data->GetNrOfColumns(); ++i)
        if (!std::isfinite(data->Data()[i])) throw DataError("a value is not a finite number");
    // The constructor takes the column count first and then K, matching the reads GetVal(col, r).
    // The output therefore has one centre per line, with one coordinate per data column.
    TMatrix centers(data->GetNrOfColumns(), k);
    double mean = 0;
    // FindCenters works over the rows 1..n. It writes the K centres and, through mean, the mean
    // distance to the nearest other centre, which is printed after the centres.
    m2::FindCenters(data.get(), 1, n, k, &centers, mean);
    std::string out;
    for (std::int32_t r = 1; r <= k; ++r) {
        for (std::int32_t col = 1; col <= centers.GetNrOfColumns(); ++col)
            out += (col > 1 ? " " : "") + shortest(centers.GetVal(col, r));
        out += '\n';
    }
    out += "# mean distance: " + shortest(mean) + '\n';
    std::cout << out;
    return 0;
}

// The first argument chooses the subcommand, and only the arguments after it are passed on.
int RunCluster(const Args& args) {
    if (args.empty()) throw UsageError("cluster needs tree, cut or centers");
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "tree") return Tree(rest);
    if (args[0] == "cut") return Cut(rest);
    if (args[0] == "centers") return Centers(rest);
    throw UsageError("cluster needs tree, cut or centers: " + args[0]);
}

int RunKnn(const Args& args) {
    const stat::Parsed p =
        stat::ParseArgs(args, {{"--target", 1}, {"--columns", 1}, {"--rows", 1}}, "knn");
    const std::int32_t k = CountArgument(p, "knn");
    // K is limited to kMaxNeighbors from the library.
    if (k > m2::kMaxNeighbors) throw UsageError("K must be at most 50");
    std::vector<double> target;
    // --target is split at commas, so "1.5,2" gives {1.5, 2}. Each item must parse as a number.
    if (p.has("--target")) {
        std::stringstream list(p.value("--target"));
        std::string item;
        while (std::getline(list, item, ',')) target.push_back(parseDouble(item, "--target"));
    }
    const Table t = ReadTableFile(PathAfter(p, 1, "knn"));
    // firstRow is filled by DataMatrix and added to each 1-based matrix index before printing. For
    // example, if it is 9, matrix row 1 prints as 10.
    std::size_t firstRow = 0;
    const auto data = DataMatrix(t, p, &firstRow);
    const std::int32_t n = data->GetNrOfRows();
    std::string out;
    if (p.has("--target")) {
        // The length of the target can only be checked after the table is read, because the column
        // count depends on the data and on --columns.
        if (target.size() != static_cast<std::size_t>(data->GetNrOfColumns()))
            throw UsageError("--target needs one number per column (" +
                             std::to_string(data->GetNrOfColumns()) + ")");
        // The vector is 1-based, so the numbers are copied straight into its raw storage through
        // Data().
        TVector x(static_cast<std::int32_t>(target.size()));
        std::copy(target.begin(), target.end(), x.Data());
        // If K is larger than the number of rows, every row is listed once instead of failing.
        const std::int32_t count = std::min(k, n);
        // There is one row per neighbour. Column 1 holds the neighbour's matrix row number as a
        // double, which is converted back to an integer for printing, and column 2 holds its
        // distance.
        TMatrix result(2, count);
        m2::FindNearestNeighbors(count, data.get(), 1, n, &x, &result);
        for (std::int32_t i = 1; i <= count; ++i)
            out += std::to_string(static_cast<std::size_t>(result.GetVal(1, i)) + firstRow) + ' ' +
                   shortest(result.GetVal(2, i)) + '\n';
    } else {
        // Without --target, each row gets the mean distance to its K nearest rows, itself
        // included.
        TVector mean(n);
        m2::MeanDistanceKNN(data.get(), k, 1, n, &mean);
        for (std::int32_t i = 1; i <= n; ++i)
            out += std::to_string(static_cast<std::size_t>(i) + firstRow) + ' ' +
                   shortest(mean.GetVal(i)) + '\n';
    }
    std::cout << out;
    return 0;
}

// Registers the three cluster subcommands under the single name "cluster", with one shared help
// text.
const Registrar regCluster(
    {"cluster",
     "  kro cluster tree [FILE|-] [--method single|complete|ward|average|flexible]\n"
     "                   [--alpha A] [--metric euclid|sqeuclid|manhattan|jaccard] [--scipy]\n"
     "      hierarchical clustering of the rows: A B HEIGHT SIZE per merge (objects\n"
     "      1..n, the cluster of merge s is n + s); --scipy in scipy's linkage layout\n"
     "      (0-based, the smaller first); --alpha (0.5..1) for flexible linkage\n"
     "  kro cluster cut K [FILE|-] [the options of tree]\n"
     "      OBJECT LABEL after n - K merges, labels 1..K by first object\n"
     "  kro cluster centers K [FILE|-]\n"
     "      the K centres left by merging the closest pair into its centroid, then\n"
     "      '# mean distance: D' to the nearest other centre\n"
     "      (all: --rows A-B, --columns A-B choose the data)\n",
     RunCluster});

const Registrar regKnn(
    {"knn",
     "  kro knn K [FILE|-] [--target X,...] [--rows A-B] [--columns A-B]\n"
     "      ROW MEANDIST: the mean distance of each row to its K nearest rows (itself\n"
     "      included); with --target, ROW DISTANCE of the K rows nearest to it\n",
     RunKnn});

}  // namespace
}  // namespace kro_tool
