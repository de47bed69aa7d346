#!/usr/bin/python3
# Writes substruct_queries.sdf (Kekule molfiles of the queries) and
# substruct_oracle.tsv: for every query and every molecule of oracle.sdf,
# whether RDKit finds the query (SubstructMatch) with generic bonds
# (AdjustQueryProperties, makeBondsGeneric) and with the bonds as RDKit
# perceives them, and which comparisons kro's search is expected to share.
# Run once with python3-rdkit installed; the output is committed, so the
# tests need no RDKit.
import os

from rdkit import Chem

QUERIES = [
    ("benzene", "c1ccccc1"),
    ("pyridine", "c1ccncc1"),
    ("carboxylic acid", "CC(=O)O"),
    ("amide", "NC=O"),
    ("ether", "COC"),
    ("cyclohexane", "C1CCCCC1"),
    ("steroid skeleton", "C1CCC2C(C1)CCC1C2CCC2CCCC12"),
    ("pentyl chain", "CCCCC"),
    ("C=C", "C=C"),
    ("sulfoxide", "CS(C)=O"),
    ("naphthalene", "c1ccc2ccccc2c1"),
    ("hydroxyl plus chlorine", "O.Cl"),
    ("cyclopropane", "C1CC1"),
]

HERE = os.path.dirname(__file__)


def differs(mol):
    """Why kro and RDKit may disagree on a table, empty when they should not."""
    reasons = []
    for atom in mol.GetAtoms():
        if atom.GetAtomicNum() == 1:
            reasons.append("hydrogen atoms")
        if atom.GetFormalCharge() != 0:
            reasons.append("charges")
        if atom.GetIsotope() != 0:
            reasons.append("isotopes")
    return sorted(set(reasons))


def aromatic(mol):
    return any(a.GetIsAromatic() for a in mol.GetAtoms())


def generic(query):
    params = Chem.AdjustQueryParameters.NoAdjustments()
    params.makeBondsGeneric = True
    return Chem.AdjustQueryProperties(query, params)


with open(os.path.join(HERE, "substruct_queries.sdf"), "w") as f:
    for name, smiles in QUERIES:
        mol = Chem.MolFromSmiles(smiles)
        assert mol is not None, name
        Chem.Kekulize(mol, clearAromaticFlags=True)
        mol.SetProp("_Name", name)
        f.write(Chem.MolToMolBlock(mol, kekulize=True, includeStereo=False))
        f.write("$$$$\n")

# Both sides as kro reads them: the committed Kekule molfiles.
queries = [m for m in Chem.SDMolSupplier(os.path.join(HERE, "substruct_queries.sdf"),
                                         removeHs=False)]
molecules = [m for m in Chem.SDMolSupplier(os.path.join(HERE, "oracle.sdf"), removeHs=False)]
assert all(m is not None for m in queries + molecules)

with open(os.path.join(HERE, "substruct_oracle.tsv"), "w") as f:
    f.write("# RDKit's hits for every query of substruct_queries.sdf in every molecule of\n"
            "# oracle.sdf, made by make_substruct_oracle.py. Columns: query, molecule,\n"
            "# generic (found with generic bonds), bonds (found with RDKit's perceived\n"
            "# bonds), compare (which columns kro's search must reproduce: both, generic\n"
            "# or none), why (the rules that differ when not both):\n"
            "# - aromaticity: RDKit compares the aromatic bonds it perceives, kro the\n"
            "#   Kekule bond types as written, so a ring can match in one form only;\n"
            "# - hydrogen atoms: RDKit drops explicit H atoms on reading, kro maps them;\n"
            "# - charges, isotopes: RDKit requires a charged or labelled query atom's\n"
            "#   value, kro compares neither.\n")
    for q in queries:
        gq = generic(q)
        for m in molecules:
            hit_generic = m.HasSubstructMatch(gq)
            hit_bonds = m.HasSubstructMatch(q)
            why = sorted(set(differs(q) + differs(m)))
            if why:
                compare = "none"
            elif aromatic(q) or aromatic(m):
                compare = "generic"
                why = ["aromaticity"]
            else:
                compare = "both"
            f.write("%s\t%s\t%d\t%d\t%s\t%s\n" % (q.GetProp("_Name"), m.GetProp("_Name"),
                                                  hit_generic, hit_bonds, compare,
                                                  ",".join(why) or "-"))
print(len(queries), "queries,", len(molecules), "molecules")
