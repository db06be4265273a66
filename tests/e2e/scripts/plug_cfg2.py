"""A second module of the configurable plug-in (DORV_CFG_plug_cfg2)."""
import os

exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "plug_cfg.py")).read())
