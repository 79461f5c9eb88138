# Hand calculations of the piezocone quantities that tests/core/test_cptu.cpp checks against.
# Written for Quarvex's tests from the published formulas alone (Robertson and Cabal 2010 unit
# weight; Robertson 2009 Qtn, Ic and n; qt = qc + u2 (1 - a)), in double precision, independent
# of the program's code. Run: python3 hand_calculations.py
from math import log10, sqrt
gw=9.81; pa=100.0
def norm(qt,sv,se,fr):
    n=1.0; steps=[]
    while True:
        qtn=((qt-sv)/pa)*(pa/se)**n
        ic=sqrt((3.47-log10(qtn))**2+(log10(fr)+1.22)**2)
        nn=min(1.0,0.381*ic+0.05*se/pa-0.15)
        steps.append(round(nn,5))
        done=abs(nn-n)<0.01
        n=nn
        if done: break
    qtn=((qt-sv)/pa)*(pa/se)**n
    ic=sqrt((3.47-log10(qtn))**2+(log10(fr)+1.22)**2)
    return qtn,ic,n,steps
for name,(qt,sv,se,fs) in {"sand":(10000,90,60,60),"clay":(800,150,90,25),"silt":(2000,100,70,30)}.items():
    fr=fs/(qt-sv)*100
    print(name,"Fr=%.7g"%fr,"Qtn=%.7g Ic=%.7g n=%.7g steps=%s"%norm(qt,sv,se,fr))
def gamma(qt,rf): return gw*(0.27*log10(rf)+0.36*log10(qt/pa)+1.236)
def profile(rows,zw,a=0.8,fixed=None):
    sig= gw*-zw if zw<0 else 0.0; zprev=0; gprev=18.0
    for z,qc,fs,u2 in rows:
        qt=qc*1000+(u2*1000*(1-a) if u2 is not None else 0)
        fsk=fs*1000; rf=fsk/qt*100 if qt>0 else None
        carried=False
        if fixed: g=fixed
        elif rf and rf>0 and qt>0: g=gamma(qt,rf)
        else: g=gprev; carried=True
        gprev=g
        sig+=g*(z-zprev); zprev=z
        u0=gw*(z-zw) if z>zw else 0.0
        se=sig-u0
        out=dict(z=z,qt=qt/1000,rf=rf,g=g,carried=carried,sv=sig,u0=u0,se=se)
        if qt>sig:
            fr=fsk/(qt-sig)*100; out['fr']=fr
            if u2 is not None: out['bq']=(u2*1000-u0)/(qt-sig)
            if se>0 and fr>0:
                qtn,ic,n,_=norm(qt,sig,se,fr); out.update(qtn=qtn,ic=ic,n=n)
        print({k:(round(v,6) if isinstance(v,float) else v) for k,v in out.items()})
rows=[(1.0,0.60,0.020,0.040),(2.0,0.40,0.015,0.120),(3.0,8.0,0.050,0.020)]
print("-- profile A: water at 1.5 m, a=0.8"); profile(rows,1.5)
print("-- profile A without u2"); profile([(z,q,f,None) for z,q,f,u in rows],1.5)
print("-- a = 1"); profile(rows,1.5,a=1.0)
print("-- water 2 m above ground"); profile(rows,-2.0)
print("-- groundwater below the sounding (10 m)"); profile(rows,10.0)
print("-- qt below sigma_v0: soft reading deep, fixed 20"); profile([(1.0,0.6,0.02,0.04),(20.0,0.30,0.010,0.15)],1.0,fixed=20.0)
print("-- fs 0 first: carried 18, then fixed nothing"); profile([(0.5,1.0,0.0,None),(1.0,2.0,0.02,None)],0.0)
print("-- fixed 9 under water above ground: sigma' < 0"); profile([(1.0,2.0,0.02,None)],-1.0,fixed=9.0)
