"""Checks every substitution a dictionary makes on a corpus against a morphological analysis."""
