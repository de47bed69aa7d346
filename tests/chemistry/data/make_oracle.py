#!/usr/bin/python3
# Writes oracle.sdf: Kekule molfiles with 2D coordinates made by RDKit, each
# with RDKit's element counts (hydrogens included), average and exact
# molecular weight, total hydrogens and symmetrised SSSR size as data items.
# Run once with python3-rdkit installed; the output is committed, so the
# tests need no RDKit.
import itertools
import math
import os
from collections import Counter

from rdkit import Chem
from rdkit.Chem import AllChem, Descriptors


def c60():
    # The truncated icosahedron: even permutations of three point families;
    # bonds join points at distance 2.
    phi = (1 + 5 ** 0.5) / 2
    points = set()
    for a, b, c in [(0, 1, 3 * phi), (1, 2 + phi, 2 * phi), (phi, 2, 2 * phi + 1)]:
        for p in [(a, b, c), (b, c, a), (c, a, b)]:
            for signs in itertools.product([1, -1], repeat=3):
                points.add(tuple(round(x * s, 9) for x, s in zip(p, signs)))
    points = sorted(points)
    mol = Chem.RWMol()
    for _ in points:
        atom = Chem.Atom(6)
        atom.SetIsAromatic(True)
        atom.SetNoImplicit(True)
        mol.AddAtom(atom)
    for i, j in itertools.combinations(range(len(points)), 2):
        if abs(math.dist(points[i], points[j]) - 2) < 1e-6:
            mol.AddBond(i, j, Chem.BondType.AROMATIC)
    return Chem.MolToSmiles(mol.GetMol())


MOLECULES = [
    ("methane", "C"),
    ("ethanol", "CCO"),
    ("cyclopropane", "C1CC1"),
    ("cyclohexane", "C1CCCCC1"),
    ("benzene", "c1ccccc1"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("anthracene", "c1ccc2cc3ccccc3cc2c1"),
    ("phenanthrene", "c1ccc2c(c1)ccc1ccccc12"),
    ("pyrene", "c1cc2ccc3cccc4ccc(c1)c2c34"),
    ("biphenylene", "c1ccc2c(c1)-c1ccccc1-2"),
    ("norbornane", "C1CC2CCC1C2"),
    ("bicyclooctane", "C1CC2CCC1CC2"),
    ("adamantane", "C1C2CC3CC1CC(C2)C3"),
    ("spirodecane", "C1CCC2(C1)CCCCC2"),
    ("cubane", "C12C3C4C1C5C2C3C45"),
    ("prismane", "C12C3C1C4C2C34"),
    ("C60", c60()),
    ("cholesterol", "CC(C)CCCC(C)C1CCC2C1(CCC3C2CC=C4C3(CCC(C4)O)C)C"),
    ("morphine", "CN1CCC23C4C1CC5=C2C(=C(C=C5)O)OC3C(C=C4)O"),
    ("penicillin G", "CC1(C(N2C(S1)C(C2=O)NC(=O)CC3=CC=CC=C3)C(=O)O)C"),
    ("pyridine", "c1ccncc1"),
    ("pyridine hydrochloride", "c1ccncc1.Cl"),
    ("water + HCl", "O.Cl"),
    ("thiophene", "c1ccsc1"),
    ("furan", "c1ccoc1"),
    ("indole", "c1ccc2[nH]ccc2c1"),
    ("quinoline", "c1ccc2ncccc2c1"),
    ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
    ("aspirin", "CC(=O)Oc1ccccc1C(=O)O"),
    ("glucose", "OCC1OC(O)C(O)C(O)C1O"),
    ("nitrobenzene", "c1ccc(cc1)[N+](=O)[O-]"),
    ("sodium acetate", "CC(=O)[O-].[Na+]"),
    ("tetramethylammonium", "C[N+](C)(C)C"),
    ("trimethylammonium", "C[NH+](C)C"),
    ("ammonium", "[NH4+]"),
    ("hydroxide", "[OH-]"),
    ("13C-methanol", "[13CH3]O"),
    ("CD3OD", "[2H]C([2H])([2H])O[2H]"),
    ("hydrogen", "[H][H]"),
    ("acetonitrile", "CC#N"),
    ("DMSO", "CS(C)=O"),
    ("sulfuric acid", "OS(=O)(=O)O"),
    ("phosphoric acid", "OP(=O)(O)O"),
    ("triphenylphosphine", "c1ccc(cc1)P(c1ccccc1)c1ccccc1"),
    ("chloroform", "ClC(Cl)Cl"),
    ("bromobenzene", "Brc1ccccc1"),
    ("iodobenzene", "Ic1ccccc1"),
    ("trifluoroacetic acid", "OC(=O)C(F)(F)F"),
    ("boron trifluoride", "FB(F)F"),
    ("silane", "[SiH4]"),
]

out = os.path.join(os.path.dirname(__file__), "oracle.sdf")
with open(out, "w") as f:
    for name, smiles in MOLECULES:
        mol = Chem.MolFromSmiles(smiles)
        assert mol is not None, name
        Chem.Kekulize(mol, clearAromaticFlags=True)
        AllChem.Compute2DCoords(mol)
        counts = Counter()
        for atom in mol.GetAtoms():
            counts[atom.GetSymbol()] += 1
            counts["H"] += atom.GetTotalNumHs()
        mol.SetProp("_Name", name)
        block = Chem.MolToMolBlock(mol, kekulize=True)
        f.write(block)
        items = {
            "RDKIT_COUNTS": " ".join("%s %d" % (e, counts[e]) for e in sorted(counts)),
            "RDKIT_MOLWT": "%.5f" % Descriptors.MolWt(mol),
            "RDKIT_EXACT": "%.6f" % Descriptors.ExactMolWt(mol),
            "RDKIT_TOTAL_H": "%d" % counts["H"],
            "RDKIT_SSSR": "%d" % len(Chem.GetSymmSSSR(mol)),
        }
        for key, value in items.items():
            f.write("> <%s>\n%s\n\n" % (key, value))
        f.write("$$$$\n")
print(len(MOLECULES), "molecules")
