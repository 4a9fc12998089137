"""The data tools: the dictionary generator (dictionaries), the IPAdic word table
(dictionaries.ipadic) and the morphological audit of a dictionary (audit)."""
