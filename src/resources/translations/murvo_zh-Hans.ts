<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>正式邮件</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>商务信件格式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>随性聊天</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>口语化轻松语气</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>条列笔记</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>条列式重点整理</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>对 AI 编程助手下指令</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>翻译为英文</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然流畅英文翻译</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>品牌 / 产品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>客户 / 厂商</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技术 / 专业</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>地点</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>录音中⋯</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>输入中⋯</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>处理中⋯</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>错误：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>静音输入</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>打开 </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>退出 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>检查更新…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ 快捷键暂时失效：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>，前往处理</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ 快捷键暂时失效：“</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>”占用安全输入，先退出它再试</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ 快捷键暂时失效：后台 App 占用安全输入，先退出浏览器再试</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>录音需要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>辅助功能</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>快捷键与文字插入需要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>屏幕录制</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>屏幕上下文需要</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>部分权限未授予</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>前往设置</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>过去一年共 %1 字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>无使用</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>尚未登录</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>已登录</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo 用户</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>管理你的登录状态</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>新版本 v%1 下载中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新版本下载中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 重新启动以更新到 v%1</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 重新启动以完成更新</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>正在重新启动…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>正在检查更新…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>更新已就绪</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 已准备好，重新启动即可完成更新。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>安装没有完成，请再试一次。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>正在下载更新</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>正在准备更新…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 已准备好安装，重新启动即可完成。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 是目前最新的版本。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>无法检查更新</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>无法完成更新</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>重新启动</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>知道了</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新版本 v%1 已就绪</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新版本已就绪</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>下载完成后，会在你离开电脑时自动重新启动</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>重新启动即可完成更新，只需几秒钟</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>立即重新启动</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>有新版本可用</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>正在准备更新⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新版本已准备好，重新启动即可完成更新</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>当前版本 %1 已不再支持，请更新至 %2 以继续使用 Murvo Voice。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>登录 / 注册</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>早上好</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>下午好</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>晚上好</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>早上好，%1</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>下午好，%1</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>晚上好，%1</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>按一下</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>开始和停止口述，或按住说话、松开出字</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>使用统计</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>使用活动</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>总口述时间</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>口述字数</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>节省时间</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>平均口述速度</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>统计自 %1 起算</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>选择能够捕捉您声音的麦克风。如果音量条没有移动，请尝试其他麦克风。</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>使用系统默认麦克风</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>内置麦克风</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>蓝牙麦克风</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>外部麦克风</translation>
    </message>
</context>
</TS>
