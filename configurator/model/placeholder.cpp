namespace mwr { }
